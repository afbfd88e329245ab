// Runs the handlers and "javascript:" targets of anchor tags the way a
// browser does, with stand-ins for the page's script functions that record
// the arguments they receive.
//   node anchor_calls.js anchors.json
// anchors.json holds an array of anchor tags; the output is one JSON object
// per tag: {href, newWindow, clickCalls, tipCalls} or {error}.
'use strict';
const fs = require('fs');

const anchors = JSON.parse(fs.readFileSync(process.argv[2], 'utf8'));

// Exactly the shape the link writes; a stray double quote breaks the match.
const shape = /^<a (?:class="QxLink" )?href="([^"]*)"( target="new")?(?: onmouseover="([^"]*)" onMouseOut="HideTip\(\)")?>$/;

function decodeAttribute(value) {
    const entities = { quot: '"', lt: '<', gt: '>', amp: '&', '#39': "'" };
    return value.replace(/&(quot|lt|gt|amp|#39);/g, (m, name) => entities[name]);
}

function percentDecode(address) {
    return address.replace(/%([0-9A-Fa-f]{2})/g, (m, hex) => String.fromCharCode(parseInt(hex, 16)));
}

function run(code) {
    const calls = [];
    const record = (name) => (...args) => { calls.push([name, ...args]); };
    const window = { print: record('print'), external: { AddFavorite: record('AddFavorite') } };
    const document = { body: { style: {}, setHomePage: record('setHomePage') } };
    const fn = new Function('window', 'document', 'alert', 'popUpWin', 'ViewTip', 'HideTip', code);
    fn(window, document, record('alert'), record('popUpWin'), record('ViewTip'), record('HideTip'));
    if (document.body.style.behavior !== undefined)
        calls.push(['behavior', document.body.style.behavior]);
    return calls;
}

const results = anchors.map((tag) => {
    const m = shape.exec(tag);
    if (!m)
        return { error: 'not an anchor of the expected shape: ' + tag };
    const href = decodeAttribute(m[1]);
    const result = { href: href, newWindow: m[2] !== undefined, clickCalls: [], tipCalls: [] };
    try {
        if (href.startsWith('javascript:'))
            result.clickCalls = run(percentDecode(href.substring('javascript:'.length)));
        if (m[3] !== undefined)
            result.tipCalls = run(decodeAttribute(m[3]));
    } catch (e) {
        result.error = String(e);
    }
    return result;
});
process.stdout.write(JSON.stringify(results));
