// What every check of the page shares: the browser and site the session
// started (tools/desktop-session --browser --site), the page once it says it
// is ready, its accessibility tree, screenshots of the form, and the picture
// measurements of shots.py.
import {spawnSync} from 'node:child_process';
import {mkdtempSync, rmSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {join, dirname} from 'node:path';
import {fileURLToPath} from 'node:url';
import puppeteer from 'puppeteer-core';

const here = dirname(fileURLToPath(import.meta.url));

// Every wait on the page is bounded by this: generous, for a machine busy
// with builds.
export const timeout = 30000;

function fromSession(name) {
    const value = process.env[name];
    if (!value) throw new Error(`${name} is not set: run this through tools/desktop-session --browser --site DIR`);
    return value;
}

export const siteUrl = () => fromSession('ZARVEL_SITE_URL');

// defaultViewport null: the browser's own device pixel ratio stays in force.
export function connect(endpoint = fromSession('ZARVEL_BROWSER_WS')) {
    return puppeteer.connect({browserWSEndpoint: endpoint, defaultViewport: null});
}

export async function awaitReady(page) {
    await page.waitForFunction(() => document.documentElement.dataset.ready === 'true', {timeout});
}

// A new tab on the site, ready: the load step has run and txtAX has the
// focus with its text selected. `media`: features to emulate before it loads.
export async function openSite(browser, {media = []} = {}) {
    const page = await browser.newPage();
    page.setDefaultTimeout(timeout);
    // Through the protocol: puppeteer's own call refuses forced-colors.
    if (media.length > 0) {
        const cdp = await page.createCDPSession();
        await cdp.send('Emulation.setEmulatedMedia', {features: media});
    }
    await page.goto(siteUrl(), {waitUntil: 'load'});
    await awaitReady(page);
    return page;
}

export async function boxValue(page, id) {
    return page.$eval(`#${id}`, box => box.value);
}

// Waits until the output box reads `expected`; a bounded wait on the page's
// own change, which fails with what it read instead.
export async function awaitOutput(page, expected) {
    try {
        await page.waitForFunction(text => document.getElementById('txtZarvel').value === text,
                                   {timeout}, expected);
    } catch (error) {
        throw new Error(`the output box reads ${JSON.stringify(await boxValue(page, 'txtZarvel'))}, ` +
                        `not ${JSON.stringify(expected)}: ${error.message}`);
    }
}

export async function focusedId(page) {
    return page.evaluate(() => document.activeElement?.id ?? null);
}

// Chromium's accessibility tree as an assistive technology receives it, with
// each element of the form found by its id.
export class AccessibilityTree {
    static async of(page) {
        const cdp = await page.createCDPSession();
        const {nodes} = await cdp.send('Accessibility.getFullAXTree');
        const {root} = await cdp.send('DOM.getDocument', {depth: 0});
        return new AccessibilityTree(cdp, root.nodeId, nodes);
    }

    constructor(cdp, documentId, nodes) {
        this.cdp = cdp;
        this.documentId = documentId;
        this.nodes = nodes.filter(node => !node.ignored);
        // Ignored nodes too: their children may not be.
        this.byId = new Map(nodes.map(node => [node.nodeId, node]));
    }

    async backendIdOf(elementId) {
        const {nodeId} = await this.cdp.send('DOM.querySelector', {nodeId: this.documentId, selector: `#${elementId}`});
        if (!nodeId) throw new Error(`no element #${elementId} in the page`);
        const {node} = await this.cdp.send('DOM.describeNode', {nodeId});
        return node.backendNodeId;
    }

    // The accessible object of the element with that id.
    async of(elementId) {
        const backendId = await this.backendIdOf(elementId);
        const found = this.nodes.find(node => node.backendDOMNodeId === backendId);
        if (!found) throw new Error(`#${elementId} is not in the accessibility tree`);
        return found;
    }

    static property(node, name) {
        return node.properties?.find(property => property.name === name)?.value;
    }

    // The text an assistive technology reads inside a node.
    text(node) {
        return (node.childIds ?? []).map(id => this.byId.get(id)).filter(Boolean)
            .map(child => !child.ignored && child.role?.value === 'StaticText' ? child.name?.value ?? ''
                                                                               : this.text(child))
            .join('');
    }

    async detach() {
        await this.cdp.detach();
    }
}

// The form's client area, #Form1, at the page's device pixel ratio: pixel
// (0, 0) is the form's top-left corner, as tests/desktop/contrast.py expects.
export async function formShot(page, path) {
    const form = await page.$('#Form1');
    if (!form) throw new Error('no #Form1 in the page');
    const box = await form.boundingBox();
    await page.screenshot({path, clip: {x: box.x, y: box.y, width: box.width, height: box.height},
                           captureBeyondViewport: false});
}

export function scratchDirectory() {
    return mkdtempSync(join(tmpdir(), 'zarvel-page-'));
}

export function removeDirectory(path) {
    rmSync(path, {recursive: true, force: true});
}

// Runs shots.py; its report goes to the test's output, its status back.
export function measure(...args) {
    const done = spawnSync('/usr/bin/python3', [join(here, 'shots.py'), ...args], {encoding: 'utf8'});
    process.stdout.write(done.stdout ?? '');
    process.stderr.write(done.stderr ?? '');
    if (done.error) throw done.error;
    return done.status;
}
