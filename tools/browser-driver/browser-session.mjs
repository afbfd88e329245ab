// One headless browser for a whole test program, driven by puppeteer-core:
// Firefox ESR over WebDriver BiDi, Chromium over its DevTools protocol.  The
// test writes one request a line on standard input and reads one answer a
// line on standard output, both JSON.  The browser starts with the first
// request and closes when standard input ends.
//
// Request: {"url": "...", "settleMs": 0, "doneSelector": "#done", "timeoutMs": 90000, "startMs": 90000,
//           "commandMs": 180000,
//           "screenshot": "/path.png", "width": 1200, "height": 900,
//           "steps": [{"click": "css selector"}, {"hover": "css selector"}, {"key": "Enter"},
//                     {"probe": "js expression"}, {"until": "js expression"}, {"dialogs": 2},
//                     {"wait": 500}]}
// Answer:  {"finished": true, "dom": "<html>...", "console": "...", "error": "",
//           "probes": [...], "dialogs": ["..."]}
//
// "dom" is the document as the page's own scripts left it, once the page has
// loaded, its web fonts are ready, settleMs more have passed, when a
// doneSelector is given an element matching it is in the page, and the steps
// ran.  A step clicks the middle of the first element matching its selector
// with the mouse, moves the mouse over its middle, presses a key, evaluates an expression in the page (its
// value goes into "probes", in order), waits until an expression is true in
// the page or until the page has opened that many message boxes, or waits
// a time.  Clicks and keys are the
// visitor's own input, which lets a page start sound.  "console" holds a line
// "CONSOLE(<type>): <text>" for every console message and uncaught error of
// the page, as Chromium's log names them; "dialogs" the text of every
// message box the page opened (each is closed at once).
//
// "timeoutMs" bounds one page, from its load to its last step; "startMs" the
// browser's start, which the first request waits for besides; "commandMs"
// each command to the browser (puppeteer's protocolTimeout), as the first
// request sets it for the browser it starts.
//
// Started as: node browser-session.mjs firefox|chromium <executable> [file-access]
// "file-access" lets pages opened from files read other local files (a test's
// page that drives built pages in frames).  Chromium runs with the desktop
// browser's autoplay policy: sound starts only after the visitor's input.

import puppeteer from 'puppeteer-core';
import readline from 'node:readline';

const [kind, executable, access] = process.argv.slice(2);
const fileAccess = access === 'file-access';

let browser = null;

// startMs bounds the browser's start (the first request's wait besides its
// page's own): puppeteer's own limit (30 s) is passed by a Firefox that
// starts on a machine busy with other tests long before its start has hung.
// commandMs bounds each command to the browser: one that waits in the page
// (for a selector or an expression) lasts as long as the page lets it.
function launchOptions(startMs, commandMs) {
    if (kind === 'chromium') {
        const args = ['--no-sandbox', '--disable-gpu', '--no-first-run', '--disable-background-networking',
                      '--autoplay-policy=document-user-activation-required'];
        if (fileAccess) args.push('--allow-file-access-from-files');
        return { browser: 'chrome', executablePath: executable, headless: true, args: args, timeout: startMs,
                 protocolTimeout: commandMs };
    }
    const prefs = fileAccess
        ? { 'privacy.file_unique_origin': false, 'security.fileuri.strict_origin_policy': false }
        : {};
    return { browser: 'firefox', executablePath: executable, headless: true, protocol: 'webDriverBiDi',
             extraPrefsFirefox: prefs, timeout: startMs, protocolTimeout: commandMs };
}

async function theBrowser(startMs, commandMs) {
    if (!browser) browser = await puppeteer.launch(launchOptions(startMs, commandMs));
    return browser;
}

async function runStep(page, step, answer) {
    if (step.click) {
        await page.click(step.click);
    } else if (step.hover) {
        await page.hover(step.hover);
    } else if (step.key) {
        await page.keyboard.press(step.key);
    } else if (step.probe) {
        answer.probes.push(await page.evaluate((expression) => {
            // eslint-disable-next-line no-eval
            return (0, eval)(expression);
        }, step.probe));
    } else if (step.until) {
        await page.waitForFunction(step.until, { timeout: 0, polling: 50 });
    } else if (step.dialogs) {
        while (answer.dialogs.length < step.dialogs) await new Promise((done) => setTimeout(done, 20));
    } else if (step.wait) {
        await new Promise((done) => setTimeout(done, step.wait));
    }
}

function within(promise, ms, what) {
    let timer;
    const limit = new Promise((_, reject) => {
        timer = setTimeout(() => reject(new Error(what + ' took longer than ' + ms + ' ms')), ms);
    });
    return Promise.race([promise, limit]).finally(() => clearTimeout(timer));
}

async function visit(request) {
    const answer = { finished: false, dom: '', console: '', error: '', probes: [], dialogs: [] };
    const lines = [];
    let page = null;
    try {
        page = await (await theBrowser(request.startMs || 90000, request.commandMs || 180000)).newPage();
        page.on('console', (message) => lines.push('CONSOLE(' + message.type() + '): ' + message.text()));
        page.on('pageerror', (error) => lines.push('CONSOLE(error): ' + (error && error.message)));
        page.on('dialog', (dialog) => {
            answer.dialogs.push(dialog.message());
            dialog.dismiss().catch(() => {});
        });
        await page.setViewport({ width: request.width || 1200, height: request.height || 900 });
        const run = async () => {
            // The page's own limit bounds its load (puppeteer's 30 s would come first).
            await page.goto(request.url, { waitUntil: 'load', timeout: 0 });
            await page.evaluate(() => (document.fonts ? document.fonts.ready.then(() => true) : true));
            if (request.settleMs > 0) await new Promise((done) => setTimeout(done, request.settleMs));
            if (request.doneSelector) await page.waitForSelector(request.doneSelector, { timeout: 0 });
            for (const step of request.steps || []) await runStep(page, step, answer);
            if (request.screenshot) await page.screenshot({ path: request.screenshot });
            answer.dom = await page.evaluate(() => document.documentElement.outerHTML);
        };
        await within(run(), request.timeoutMs || 90000, 'the page');
        answer.finished = true;
    } catch (error) {
        answer.error = String(error && error.message ? error.message : error);
    } finally {
        // Leaving the page first ends what it still loads (a video's stream
        // would keep a single-threaded test server busy).
        if (page) {
            await within(page.goto('about:blank'), 10000, 'leaving the page').catch(() => {});
            await page.close().catch(() => {});
        }
    }
    answer.console = lines.join('\n');
    return answer;
}

const input = readline.createInterface({ input: process.stdin });
let queue = Promise.resolve();
input.on('line', (line) => {
    if (!line.trim()) return;
    queue = queue.then(async () => {
        let answer;
        try {
            answer = await visit(JSON.parse(line));
        } catch (error) {
            answer = { finished: false, dom: '', console: '', error: String(error), probes: [], dialogs: [] };
        }
        process.stdout.write(JSON.stringify(answer) + '\n');
    });
});
input.on('close', () => {
    queue.then(async () => {
        if (browser) await browser.close().catch(() => {});
        process.exit(0);
    });
});
