// At device pixel ratio 2 the form is drawn at twice the resolution, not
// enlarged from ratio 1: each region shrunk to half agrees with the same
// region at ratio 1, and holds detail finer than ratio 1 enlarged (shots.py).
// Two browsers of the session: ZARVEL_BROWSER_WS started at ratio 2
// (scale=2), ZARVEL_SECOND_BROWSER_WS at 1. ZARVEL_KEEP_SHOTS=DIR keeps the
// screenshots there.
import assert from 'node:assert/strict';
import {join} from 'node:path';
import {after, before, test} from 'node:test';
import {connect, formShot, measure, openSite, removeDirectory, scratchDirectory} from './session.mjs';

let browsers, directory;
before(async () => {
    browsers = {2: await connect(), 1: await connect(process.env.ZARVEL_SECOND_BROWSER_WS)};
    directory = process.env.ZARVEL_KEEP_SHOTS || scratchDirectory();
});
after(async () => {
    for (const browser of Object.values(browsers ?? {})) await browser.disconnect();
    if (!process.env.ZARVEL_KEEP_SHOTS) removeDirectory(directory);
});

// The ratio the page sees once a frame has been drawn at it.
async function drawnRatio(page) {
    return page.evaluate(() => new Promise(resolve => requestAnimationFrame(() => resolve(devicePixelRatio))));
}

async function shotAt(ratio) {
    const page = await openSite(browsers[ratio]);
    try {
        assert.equal(await drawnRatio(page), ratio, `the browser runs at device pixel ratio ${ratio}`);
        const path = join(directory, `ratio-${ratio}.png`);
        await formShot(page, path);
        return path;
    } finally {
        await page.close();
    }
}

test('the form at ratio 2 is drawn at twice the resolution of ratio 1', async () => {
    const one = await shotAt(1);
    const two = await shotAt(2);
    assert.equal(measure('sharpness', one, two), 0, 'not drawn at twice the resolution, as above');
});
