// The page's timings in a warm headless Chromium, next to a reference page
// measured in the same run (run by bench/web/page, inside bench/web/session):
// navigation to the first frame showing the result, and a key press to the
// first frame showing the new result. Prints one JSON object: milliseconds,
// one entry per run or key.
// Usage: node timings.mjs RUNS WARM_UP KEYS
import {createRequire} from 'node:module';
import {fileURLToPath} from 'node:url';

// puppeteer-core comes from the browser tests' lockfile.
const require = createRequire(fileURLToPath(new URL('../../tests/web/package.json', import.meta.url)));
const {default: puppeteer} = await import(require.resolve('puppeteer-core'));

const [runs, warmUp, keys] = process.argv.slice(2).map(Number);
const timeout = 30000;

// Installed before the page's own scripts: resolves, once the page marks
// itself ready with "(0/0/0)" in the output box, with the time from the
// navigation's start to the end of the frame that shows it.
function firstResultProbe() {
    window.__zarvelShown = new Promise((resolve, reject) => {
        const painted = () => requestAnimationFrame(() => {
            // A message posted from the frame's callback arrives once it is drawn.
            const channel = new MessageChannel();
            channel.port1.onmessage = () => resolve(performance.now());
            channel.port2.postMessage(0);
        });
        const observer = new MutationObserver(() => {
            if (document.documentElement.dataset.ready !== 'true') return;
            observer.disconnect();
            const output = document.getElementById('txtZarvel')?.value;
            if (output === '(0/0/0)') painted();
            else reject(new Error(`ready with the output box reading ${JSON.stringify(output)}`));
        });
        // The document: its root element does not exist yet.
        observer.observe(document, {subtree: true, attributes: true, attributeFilter: ['data-ready']});
    });
}

// Resolves, after the next key press, with the time from the key's event to
// the end of the first frame whose output box differs from now.
function keystrokeProbe(bound) {
    const output = document.getElementById('txtZarvel');
    const before = output.value;
    window.__zarvelKeystroke = new Promise((resolve, reject) => {
        const giveUp = setTimeout(() => reject(new Error(`the output stayed ${before}`)), bound);
        addEventListener('keydown', event => {
            const pressed = event.timeStamp;
            const frame = () => {
                if (output.value === before) return requestAnimationFrame(frame);
                const channel = new MessageChannel();
                channel.port1.onmessage = () => {
                    clearTimeout(giveUp);
                    resolve(performance.now() - pressed);
                };
                channel.port2.postMessage(0);
            };
            requestAnimationFrame(frame);
        }, {once: true, capture: true});
    });
}

async function navigation(page, url) {
    await page.goto('about:blank');
    await page.goto(url, {waitUntil: 'domcontentloaded', timeout});
    return page.evaluate(() => window.__zarvelShown);
}

// B = (digit, 1, 0) from A = (0, 0, 0): each digit gives another result.
async function keystrokes(page, count) {
    const times = [];
    for (let i = 0; i < 4; i++) await page.keyboard.press('Tab'); // txtAX to txtBY
    await page.keyboard.type('1');
    for (let i = 0; i < count; i++) {
        await page.evaluate(keystrokeProbe, timeout);
        await page.$eval('#txtBX', box => {
            box.focus();
            box.select();
        });
        await page.keyboard.press(String(1 + (i % 9)));
        times.push(await page.evaluate(() => window.__zarvelKeystroke));
    }
    return times;
}

const browser = await puppeteer.connect({browserWSEndpoint: process.env.ZARVEL_BROWSER_WS, defaultViewport: null});
const page = await browser.newPage();
page.setDefaultTimeout(timeout);
await page.evaluateOnNewDocument(firstResultProbe);
const pages = {site: process.env.ZARVEL_SITE_URL, reference: process.env.ZARVEL_REFERENCE_URL};
const result = {navigation: {site: [], reference: []}, keystroke: {}};
// The first visits install the site's service worker and fill the caches.
for (let run = 0; run < warmUp; run++) {
    for (const url of Object.values(pages)) await navigation(page, url);
}
for (let run = 0; run < runs; run++) {
    const order = run % 2 === 0 ? ['site', 'reference'] : ['reference', 'site'];
    for (const name of order) result.navigation[name].push(await navigation(page, pages[name]));
}
for (const name of ['site', 'reference']) {
    await navigation(page, pages[name]);
    result.keystroke[name] = await keystrokes(page, keys);
}
result.devicePixelRatio = await page.evaluate(() => devicePixelRatio);
result.browser = await browser.version();
await page.close();
await browser.disconnect();
console.log(JSON.stringify(result));
