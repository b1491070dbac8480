// Drives the page in the session's Chromium for tests/web/web_window_test.cpp:
// one command per line on stdin, as JSON, and one JSON line per command on
// stdout, {"ok": true, "value": ...} or {"ok": false, "error": "..."}.
// Input goes in as a user's does: key events, the clipboard and Ctrl+V, mouse
// clicks; the caret and the selection are put as the page's own code would.
// ZARVEL_BROWSER_WS and ZARVEL_SITE_URL come from tools/desktop-session.
import puppeteer from 'puppeteer-core';
import {createInterface} from 'node:readline';

const readyTimeoutMs = 20000;

const browser = await puppeteer.connect({
    browserWSEndpoint: process.env.ZARVEL_BROWSER_WS,
    defaultViewport: null,
    protocolTimeout: 20000,
});
const siteUrl = new URL(process.env.ZARVEL_SITE_URL);

let context = null;
let page = null;

function fail(message) {
    throw new Error(message);
}

// Before the page's own scripts: every beforeinput event the page is sent,
// seen first on the window, so that a test knows the input took the way a
// user's does, whatever the page then decides.
function recordInputEvents() {
    window.zarvelBeforeInput = [];
    window.addEventListener('beforeinput', (event) => {
        const data = event.data ?? event.dataTransfer?.getData('text/plain') ?? null;
        window.zarvelBeforeInput.push({inputType: event.inputType, data});
    }, true);
}

// The regional decimal separator as the page reads it: from formatToParts.
function replaceDecimalSeparator(separator) {
    const Original = Intl.NumberFormat;
    function NumberFormat(...settings) {
        const format = new Original(...settings);
        return new Proxy(format, {
            get(target, property) {
                if (property === 'formatToParts') {
                    return (value) => target.formatToParts(value).map(
                        (part) => (part.type === 'decimal' ? {type: 'decimal', value: separator} : part));
                }
                const member = target[property];
                return typeof member === 'function' ? member.bind(target) : member;
            },
        });
    }
    NumberFormat.prototype = Original.prototype;
    NumberFormat.supportedLocalesOf = Original.supportedLocalesOf.bind(Original);
    Object.defineProperty(Intl, 'NumberFormat', {value: NumberFormat, writable: true, configurable: true});
}

// One page for the whole run, loaded afresh for each test: a new document
// has its own boxes, focus and undo history, and costs far less than a new
// renderer.
let separatorScript = null;

async function open({separator}) {
    if (!page) {
        context = await browser.createBrowserContext();
        await context.overridePermissions(siteUrl.origin,
            ['clipboard-read', 'clipboard-write', 'clipboard-sanitized-write']);
        page = await context.newPage();
        page.on('pageerror', (error) => console.error(`the page threw: ${error.message}`));
        // Each test loads the site as the server has it, whatever a service
        // worker kept from the test before.
        await page.setBypassServiceWorker(true);
        await page.evaluateOnNewDocument(recordInputEvents);
    }
    if (separatorScript) {
        await page.removeScriptToEvaluateOnNewDocument(separatorScript);
        separatorScript = null;
    }
    if (separator !== undefined && separator !== null) {
        ({identifier: separatorScript} = await page.evaluateOnNewDocument(replaceDecimalSeparator, separator));
    }
    await page.goto(siteUrl.href, {waitUntil: 'load', timeout: readyTimeoutMs});
    await page.bringToFront();
    await page.waitForFunction(() => document.documentElement.dataset.ready === 'true',
        {timeout: readyTimeoutMs, polling: 'mutation'});
    return null;
}

async function closePage() {
    if (context) {
        const closing = context;
        context = page = separatorScript = null;
        await closing.close();
    }
}

function requirePage() {
    if (!page) fail('no page is open');
    return page;
}

async function element(id) {
    const handle = await requirePage().$(`#${CSS.escape(id)}`);
    if (!handle) fail(`the page has no element #${id}`);
    return handle;
}

// CSS.escape is the browser's; node has none.
const CSS = {escape: (id) => id.replace(/[^A-Za-z0-9_-]/g, (c) => `\\${c.codePointAt(0).toString(16)} `)};

async function takeInputEvents() {
    return requirePage().evaluate(() => window.zarvelBeforeInput.splice(0));
}

async function expectInputEvent(inputType, data) {
    const events = await takeInputEvents();
    if (!events.some((event) => event.inputType === inputType && (data === undefined || event.data === data))) {
        fail(`no beforeinput of ${inputType}${data === undefined ? '' : ` with ${JSON.stringify(data)}`}` +
            ` reached the page; it had ${JSON.stringify(events)}`);
    }
}

async function withControl(key) {
    const keyboard = requirePage().keyboard;
    await keyboard.down('Control');
    try {
        await keyboard.press(key);
    } finally {
        await keyboard.up('Control');
    }
}

// Printable ASCII has keys on the keyboard puppeteer emulates; any other
// character comes as a keyboard that has it would send it, text without a key.
async function type({text}) {
    await takeInputEvents();
    for (const character of text) {
        if (/^[\x20-\x7e]$/.test(character)) {
            await requirePage().keyboard.press(character);
        } else {
            await requirePage().keyboard.sendCharacter(character);
        }
        await expectInputEvent('insertText', character);
    }
    return null;
}

async function paste({text}) {
    await requirePage().evaluate((pasted) => navigator.clipboard.writeText(pasted), text);
    await takeInputEvents();
    await withControl('KeyV');
    await expectInputEvent('insertFromPaste', text);
    return null;
}

async function undo() {
    await takeInputEvents();
    await withControl('KeyZ');
    await expectInputEvent('historyUndo');
    return null;
}

async function press({key, shift}) {
    const keyboard = requirePage().keyboard;
    if (shift) await keyboard.down('Shift');
    try {
        await keyboard.press(key);
    } finally {
        if (shift) await keyboard.up('Shift');
    }
    return null;
}

async function click({id}) {
    const box = await (await element(id)).boundingBox();
    if (!box) fail(`#${id} is not shown`);
    await requirePage().mouse.click(box.x + box.width / 2, box.y + box.height / 2);
    return null;
}

// From Chromium's accessibility tree, as a screen reader gets it.
async function accessibleName({id}) {
    const session = await requirePage().createCDPSession();
    try {
        const {root} = await session.send('DOM.getDocument', {depth: 0});
        const {nodeId} = await session.send('DOM.querySelector', {nodeId: root.nodeId, selector: `#${CSS.escape(id)}`});
        if (!nodeId) fail(`the page has no element #${id}`);
        const {nodes} = await session.send('Accessibility.getPartialAXTree', {nodeId, fetchRelatives: false});
        const node = nodes.find((candidate) => !candidate.ignored);
        return node?.name?.value ?? null;
    } finally {
        await session.detach();
    }
}

// Everything else is read or put in the page itself.
const inPage = {
    text: ({id}) => document.getElementById(id).value,
    // As the program writes a box: its text, and the change notice every
    // edit of it sends.
    write: ({id, text}) => {
        const box = document.getElementById(id);
        box.value = text;
        box.dispatchEvent(new Event('input', {bubbles: true}));
        return null;
    },
    selectAll: ({id}) => {
        const box = document.getElementById(id);
        box.focus();
        box.select();
        return null;
    },
    moveCaret: ({id, utf16}) => {
        const box = document.getElementById(id);
        box.focus();
        box.setSelectionRange(utf16, utf16);
        return null;
    },
    selection: ({id}) => {
        const box = document.getElementById(id);
        return {value: box.value, length: box.value.length, start: box.selectionStart,
            end: box.selectionEnd, direction: box.selectionDirection};
    },
    focus: () => {
        const focused = document.activeElement;
        return document.hasFocus() && focused && focused !== document.body && focused.id ? focused.id : null;
    },
    devicePixelRatio: () => window.devicePixelRatio,
    // Every control's place in CSS pixels from #Form1's top-left corner,
    // and #Form1's own place in the page, by id.
    places: () => {
        const form = document.getElementById('Form1');
        const origin = form.getBoundingClientRect();
        const places = {Form1: {left: origin.left, top: origin.top, width: origin.width, height: origin.height}};
        for (const control of form.querySelectorAll('[id]')) {
            const rect = control.getBoundingClientRect();
            places[control.id] = {left: rect.left - origin.left, top: rect.top - origin.top,
                width: rect.width, height: rect.height};
        }
        return places;
    },
    // Laid out as the page lays out text, in the control's font, beside it.
    textWidth: ({id, text}) => {
        const control = document.getElementById(id);
        const style = getComputedStyle(control);
        const sample = document.createElement('span');
        for (const property of ['font', 'letterSpacing', 'wordSpacing', 'fontKerning',
            'fontFeatureSettings', 'fontVariationSettings', 'textRendering']) {
            sample.style[property] = style[property];
        }
        Object.assign(sample.style, {position: 'absolute', visibility: 'hidden', whiteSpace: 'pre'});
        sample.textContent = text;
        control.parentElement.append(sample);
        try {
            return sample.getBoundingClientRect().width;
        } finally {
            sample.remove();
        }
    },
    // The content box: the width left for text inside the border and padding.
    textRoom: ({id}) => {
        const box = document.getElementById(id);
        const style = getComputedStyle(box);
        const edges = ['borderLeftWidth', 'borderRightWidth', 'paddingLeft', 'paddingRight']
            .reduce((sum, edge) => sum + parseFloat(style[edge]), 0);
        return box.getBoundingClientRect().width - edges;
    },
    // The picture's own pixels across: a vector picture is drawn for any
    // size; a bitmap has as many as its file, read without the density its
    // srcset may give it.
    pictureSize: async ({id}) => {
        const picture = document.getElementById(id);
        await picture.decode();
        const source = picture.currentSrc || picture.src;
        const drawn = picture.getBoundingClientRect().width * window.devicePixelRatio;
        if (/^data:image\/svg|\.svg(\?|#|$)/i.test(source)) return {vector: true, pixels: drawn};
        const file = new Image();
        file.src = source;
        await file.decode();
        return {vector: false, pixels: file.naturalWidth};
    },
};

const commands = {
    open,
    type,
    paste,
    undo,
    press,
    click,
    accessibleName,
    backspace: () => press({key: 'Backspace'}),
    close: async () => {
        await closePage();
        return null;
    },
};

async function run(command) {
    if (Object.hasOwn(commands, command.op)) return commands[command.op](command);
    if (Object.hasOwn(inPage, command.op)) return requirePage().evaluate(inPage[command.op], command);
    fail(`no command ${command.op}`);
}

// One command at a time, in order.
const lines = createInterface({input: process.stdin, crlfDelay: Infinity});
for await (const line of lines) {
    let answer;
    try {
        answer = {ok: true, value: (await run(JSON.parse(line))) ?? null};
    } catch (error) {
        answer = {ok: false, error: String(error?.message ?? error)};
    }
    process.stdout.write(`${JSON.stringify(answer)}\n`);
}
await closePage().catch(() => {});
await browser.disconnect();
