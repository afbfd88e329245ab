// Runs the site script against a small stand-in DOM, with the settings and
// arrays a build writes, and calls every function the pages call.
//   node engine-node-check.js <engine.js> <settings.js> <arrays.js>
// Prints "ENGINE OK" and exits 0, or prints the first failure and exits 1.
'use strict';
const fs = require('fs');
const vm = require('vm');
const assert = require('assert');

class Style {
    constructor() { this.backgroundImage = ''; this.backgroundColor = ''; this.color = ''; }
}

class Element {
    constructor(tagName, doc) {
        this.tagName = tagName.toUpperCase();
        this.ownerDocument = doc;
        this.style = new Style();
        this.children = [];
        this.parentNode = null;
        this.attributes = {};
        this.innerHTML = '';
        this.offsetWidth = 120;
        this.offsetHeight = 60;
        this.rect = { left: 0, top: 0, right: 120, bottom: 24 };
    }
    set id(value) { this.attributes.id = value; }
    get id() { return this.attributes.id; }
    set src(value) { this.attributes.src = value; }
    get src() { return this.attributes.src; }
    set href(value) { this.attributes.href = value; }
    get href() { return this.attributes.href; }
    setAttribute(name, value) { this.attributes[name] = String(value); }
    getAttribute(name) { return name in this.attributes ? this.attributes[name] : null; }
    appendChild(child) {
        if (child.parentNode) child.parentNode.removeChild(child);
        child.parentNode = this;
        this.children.push(child);
        return child;
    }
    removeChild(child) {
        this.children = this.children.filter((c) => c !== child);
        child.parentNode = null;
        return child;
    }
    getBoundingClientRect() { return this.rect; }
    getElementsByTagName(name) {
        const found = [];
        const walk = (el) => (el.children || []).forEach((c) => {
            if (c.tagName === name.toUpperCase()) found.push(c);
            walk(c);
        });
        walk(this);
        return found;
    }
    get textContent() { return this.children.map((c) => c.text || c.innerHTML || c.textContent).join(''); }
}

function makeDocument() {
    const doc = {
        readyState: 'loading',
        written: [],
        listeners: {},
        createElement: (name) => new Element(name, doc),
        createTextNode: (text) => ({ text, parentNode: null }),
        write: (text) => doc.written.push(text),
        addEventListener: (type, fn) => { doc.listeners[type] = fn; },
        getElementsByTagName: (name) => doc.documentElement.getElementsByTagName(name),
        getElementById(id) {
            const walk = (el) => {
                for (const c of el.children || []) {
                    if (c.attributes && c.attributes.id === id) return c;
                    const inner = walk(c);
                    if (inner) return inner;
                }
                return null;
            };
            return walk(doc.documentElement);
        },
        getElementsByName(name) {
            return doc.documentElement.getElementsByTagName('img').filter((e) => e.getAttribute('name') === name);
        },
    };
    doc.documentElement = new Element('html', doc);
    doc.head = doc.documentElement.appendChild(new Element('head', doc));
    doc.body = doc.documentElement.appendChild(new Element('body', doc));
    return doc;
}

function makeTimers() {
    let next = 1;
    const pending = new Map();
    return {
        setTimeout: (fn) => { pending.set(next, { fn, repeat: false }); return next++; },
        setInterval: (fn) => { pending.set(next, { fn, repeat: true }); return next++; },
        clearTimeout: (id) => pending.delete(id),
        clearInterval: (id) => pending.delete(id),
        count: () => pending.size,
        // Runs the one-shot timers set so far.
        tick() { this.run(false); },
        // Runs each repeating timer once.
        tickRepeating() { this.run(true); },
        run(repeating) {
            for (const [id, t] of [...pending]) {
                if (!pending.has(id) || t.repeat !== repeating) continue;
                if (!t.repeat) pending.delete(id);
                t.fn();
            }
        },
    };
}

function element(doc, tag, id, parent) {
    const el = doc.createElement(tag);
    if (id) el.id = id;
    (parent || doc.body).appendChild(el);
    return el;
}

const [enginePath, settingsPath, arraysPath] = process.argv.slice(2);
const doc = makeDocument();
const timers = makeTimers();
const opened = [];
const win = {
    document: doc,
    screen: { availWidth: 1280, availHeight: 1000 },
    innerWidth: 1024, innerHeight: 768, pageXOffset: 0, pageYOffset: 0,
    setTimeout: timers.setTimeout, clearTimeout: timers.clearTimeout,
    setInterval: timers.setInterval, clearInterval: timers.clearInterval,
    open(url, name, features) { opened.push({ url, name, features }); return { focus() {} }; },
};
win.window = win;

// The page as a build writes it: menu buttons, the tool-tip box, a slide show.
const page1 = element(doc, 'div', 'ID_elpage1');
const page2 = element(doc, 'div', 'ID_elpage2');
page2.style.backgroundImage = "url('res/elpage20.gif')";
const level1 = element(doc, 'div', 'ID_elmenu1');
level1.rect = { left: 10, top: 40, right: 130, bottom: 64 };
element(doc, 'div', 'ID_elmenu2');
const content = element(doc, 'div');
element(doc, 'div', 'qxToolTip', content);
const frame = element(doc, 'div', 'div_Main');
const holder = element(doc, 'center', null, frame);
holder.innerHTML = '<img src="home/uno.jpg" width="386" height="289" border="0" galleryimg="no">';
const slides = [1, 2, 3].map((i) => {
    const img = element(doc, 'img', 'img_' + i);
    img.setAttribute('src', 'home/slide' + i + '.jpg');
    img.setAttribute('width', '300');
    img.setAttribute('height', '200');
    return img;
});
slides[1].setAttribute('alt', 'Il porto');
slides[1].setAttribute('title', '<a href="pg002.html">');
const play = element(doc, 'img');
play.setAttribute('name', 'cmd_Auto');
play.setAttribute('src', 'res/ss_play.gif');

const context = vm.createContext(win);
for (const file of [settingsPath, arraysPath, enginePath]) {
    vm.runInContext(fs.readFileSync(file, 'latin1'), context, { filename: file });
}

function check(name, fn) {
    try {
        fn();
    } catch (e) {
        console.log('FAILED: ' + name + ': ' + e.message);
        process.exit(1);
    }
}

const levels = () => doc.body.children.filter((c) => c.style.position === 'absolute' && c.style.zIndex === '1000');

check('every function the pages call is there', () => {
    for (const f of ['chgPageStl', 'popUp', 'popDown', 'ViewTip', 'HideTip', 'popUpWin', 'ShowDate',
                     'PlayStop', 'doTrans']) {
        assert.strictEqual(typeof win[f], 'function', f);
    }
});

check('chgPageStl colours a text button and restores it', () => {
    win.chgPageStl(1, 1);
    assert.strictEqual(page1.style.backgroundColor, '#000000');
    assert.strictEqual(page1.style.color, '#FFFFFF');
    win.chgPageStl(0, 1);
    assert.strictEqual(page1.style.backgroundColor, '');
    assert.strictEqual(page1.style.color, '');
});

check('chgPageStl swaps the pictures of an image button', () => {
    win.chgPageStl(1, 2);
    assert.strictEqual(page2.style.backgroundImage, "url('res/elpage21.gif')");
    win.chgPageStl(0, 2);
    assert.strictEqual(page2.style.backgroundImage, "url('res/elpage20.gif')");
});

check('chgPageStl on a missing button does nothing', () => win.chgPageStl(1, 99));

check('popUp opens the level of arMenu1 beside the button', () => {
    win.popUp('elmenu1', {});
    const open = levels();
    assert.strictEqual(open.length, 1);
    const level = open[0];
    assert.strictEqual(level.children.length, 2);
    assert.strictEqual(level.children[0].href, 'pg002.html');
    assert.strictEqual(level.children[0].children[0].innerHTML, 'Chi siamo');
    assert.strictEqual(level.children[1].children[0].src, 'images/ar_menu0.gif');
    assert.strictEqual(level.style.width, '120px');
    assert.strictEqual(level.style.opacity, '0.85');
    assert.strictEqual(level.style.left, '129px');
    assert.strictEqual(level.style.top, '40px');
    assert.strictEqual(level1.style.backgroundColor, '#000000');
});

check('a level entry opens its own level', () => {
    const entry = levels()[0].children[1];
    entry.rect = { left: 129, top: 64, right: 249, bottom: 88 };
    entry.onmouseover();
    const open = levels();
    assert.strictEqual(open.length, 2);
    assert.strictEqual(open[1].children[0].children[0].innerHTML, 'Consulenza "su misura"');
    assert.strictEqual(open[1].children[1].href, 'pg005.html');
    assert.strictEqual(entry.style.backgroundColor, '#000000');
});

check('popDown closes the levels after the delay', () => {
    win.popDown('elmenu1');
    assert.strictEqual(levels().length, 2);
    timers.tick();
    assert.strictEqual(levels().length, 0);
    assert.strictEqual(level1.style.backgroundColor, '');
});

check('a level without array opens nothing', () => {
    win.popUp('elmenu2', {});
    assert.strictEqual(levels().length, 0);
    win.popDown('elmenu2');
});

check('ViewTip shows the text and HideTip hides it', () => {
    win.ViewTip("Dell'arte<br>Fine", '#FFFFE1', '#000000', '#000000', 2, 0);
    const tip = doc.getElementById('qxToolTip');
    assert.strictEqual(tip.parentNode, doc.body);
    assert.strictEqual(tip.style.visibility, 'visible');
    assert.strictEqual(tip.children[0].innerHTML, "Dell'arte<br>Fine");
    assert.strictEqual(tip.children[0].style.backgroundColor, '#FFFFE1');
    win.ViewTip('Indice', '', '', '', 9, 1);
    timers.tick();
    assert.strictEqual(tip.style.opacity, '1');
    win.HideTip();
    assert.strictEqual(tip.style.visibility, 'hidden');
});

check('popUpWin opens a centred window and returns nothing', () => {
    const result = win.popUpWin('pg003_pop1_020.html', 500, 400, 'no');
    assert.strictEqual(result, undefined);
    const last = opened[opened.length - 1];
    assert.strictEqual(last.url, 'pg003_pop1_020.html');
    assert.match(last.features, /width=500,height=400,left=390,top=300,scrollbars=no/);
    win.popUpWin('a.pdf', 300, 200, 'yes');
    assert.match(opened[opened.length - 1].features, /scrollbars=yes/);
});

check('popUpWin with -1, -1 fills the screen', () => {
    win.popUpWin('ss_home.html', -1, -1);
    assert.match(opened[opened.length - 1].features, /width=1280,height=1000,left=0,top=0/);
});

check('ShowDate writes the day while the page is read', () => {
    win.ShowDate();
    assert.strictEqual(doc.written.length, 1);
    assert.match(doc.written[0], /^\d\d (gen|feb|mar|apr|mag|giu|lug|ago|set|ott|nov|dic) \d{4}$/);
    doc.readyState = 'complete';
    win.ShowDate();
    assert.strictEqual(doc.written.length, 1);
});

check('doTrans shows the next and the previous slide', () => {
    win.doTrans(1, 3, 0);
    timers.tick();
    assert.strictEqual(holder.innerHTML,
        '<a href="pg002.html"><img src="home/slide2.jpg" width="300" height="200" border="0" galleryimg="no"></a>' +
        '<div style="padding: 3px; font: 8pt Arial">Il porto</div>');
    assert.strictEqual(frame.style.opacity, '1');
    win.doTrans(-1, 3, 0);
    timers.tick();
    assert.match(holder.innerHTML, /^<img src="home\/slide1.jpg"/);
    win.doTrans(-1, 3, 0);
    timers.tick();
    assert.match(holder.innerHTML, /slide3\.jpg/);
});

check('doTrans skips a slide that was not built', () => {
    doc.body.removeChild(slides[0]);
    win.doTrans(1, 3, 0);
    timers.tick();
    assert.match(holder.innerHTML, /slide2\.jpg/);
});

check('PlayStop toggles from the button and is not restarted by onLoad', () => {
    win.PlayStop(3, 2, 0);
    assert.strictEqual(play.getAttribute('src'), 'res/ss_pause.gif');
    const running = timers.count();
    win.PlayStop(3, 2, 1);
    assert.strictEqual(timers.count(), running);
    timers.tickRepeating();
    timers.tick();
    assert.match(holder.innerHTML, /slide3\.jpg/);
    win.PlayStop(3, 2, 0);
    assert.strictEqual(play.getAttribute('src'), 'res/ss_play.gif');
    assert.strictEqual(timers.count(), running - 1);
});

console.log('ENGINE OK');
