// One headless Firefox ESR for a whole test program, driven over WebDriver
// BiDi by puppeteer-core: the test writes one request a line on standard
// input and reads one answer a line on standard output, both JSON.  The
// browser starts with the first request and closes when standard input ends.
//
// Request: {"url": "...", "settleMs": 0, "doneSelector": "#done", "timeoutMs": 90000,
//           "screenshot": "/path.png", "width": 1200, "height": 900}
// Answer:  {"finished": true, "dom": "<html>...", "console": "...", "error": ""}
//
// "dom" is the document as the page's own scripts left it, once the page has
// loaded, its web fonts are ready, settleMs more have passed and, when a
// doneSelector is given, an element matching it is in the page.  "console"
// holds a line "CONSOLE(<type>): <text>" for every console message and
// uncaught error of the page, as Chromium's log names them.
//
// Started as: node firefox-session.mjs <firefox> [file-access]
// "file-access" lets pages opened from files read other local files (a test's
// page that drives built pages in frames).

import puppeteer from 'puppeteer-core';
import readline from 'node:readline';

const [firefox, access] = process.argv.slice(2);
const prefs = access === 'file-access'
    ? { 'privacy.file_unique_origin': false, 'security.fileuri.strict_origin_policy': false }
    : {};

let browser = null;

async function theBrowser() {
    if (!browser) {
        browser = await puppeteer.launch({
            browser: 'firefox',
            executablePath: firefox,
            headless: true,
            protocol: 'webDriverBiDi',
            extraPrefsFirefox: prefs,
        });
    }
    return browser;
}

function within(promise, ms, what) {
    let timer;
    const limit = new Promise((_, reject) => {
        timer = setTimeout(() => reject(new Error(what + ' took longer than ' + ms + ' ms')), ms);
    });
    return Promise.race([promise, limit]).finally(() => clearTimeout(timer));
}

async function visit(request) {
    const answer = { finished: false, dom: '', console: '', error: '' };
    const lines = [];
    let page = null;
    try {
        page = await (await theBrowser()).newPage();
        page.on('console', (message) => lines.push('CONSOLE(' + message.type() + '): ' + message.text()));
        page.on('pageerror', (error) => lines.push('CONSOLE(error): ' + (error && error.message)));
        page.on('dialog', (dialog) => dialog.dismiss().catch(() => {}));
        await page.setViewport({ width: request.width || 1200, height: request.height || 900 });
        const run = async () => {
            await page.goto(request.url, { waitUntil: 'load' });
            await page.evaluate(() => (document.fonts ? document.fonts.ready.then(() => true) : true));
            if (request.settleMs > 0) await new Promise((done) => setTimeout(done, request.settleMs));
            if (request.doneSelector) await page.waitForSelector(request.doneSelector, { timeout: 0 });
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
            answer = { finished: false, dom: '', console: '', error: String(error) };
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
