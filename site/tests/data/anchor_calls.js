// Runs the handlers and "javascript:" targets of anchor tags the way a
// browser does, with stand-ins for the page's script functions that record
// the arguments they receive.
//   node anchor_calls.js anchors.json
// anchors.json holds an array of anchor tags; the output is one JSON object
// per tag: {href, newWindow, clickCalls, todayClickCalls, tipCalls} or
// {error}.  clickCalls are those of a browser that has Internet Explorer's
// favourites and home-page calls, todayClickCalls those of one without them.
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

function run(code, explorer = true) {
    const calls = [];
    const record = (name) => (...args) => { calls.push([name, ...args]); };
    const window = { print: record('print'), external: explorer ? { AddFavorite: record('AddFavorite') } : {} };
    const document = { body: explorer ? { style: {}, setHomePage: record('setHomePage') } : { style: {} } };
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
    const result = { href: href, newWindow: m[2] !== undefined, clickCalls: [], todayClickCalls: [], tipCalls: [] };
    try {
        if (href.startsWith('javascript:')) {
            const code = percentDecode(href.substring('javascript:'.length));
            result.clickCalls = run(code);
            result.todayClickCalls = run(code, false);
        }
        if (m[3] !== undefined)
            result.tipCalls = run(decodeAttribute(m[3]));
    } catch (e) {
        result.error = String(e);
    }
    return result;
});
process.stdout.write(JSON.stringify(results));
