// Contrast of the form in the light and dark colour schemes and with forced
// colours, measured from screenshots (shots.py): boxes' borders and the focus
// indicator 3:1 against the page, text 4.5:1 against what it stands on.
// ZARVEL_KEEP_SHOTS=DIR keeps the screenshots there.
import assert from 'node:assert/strict';
import {join} from 'node:path';
import {after, before, test} from 'node:test';
import {connect, focusedId, formShot, measure, openSite, removeDirectory, scratchDirectory} from './session.mjs';

// mode, emulated media features, the query that must then match
const modes = [
    ['light', [{name: 'prefers-color-scheme', value: 'light'}], '(prefers-color-scheme: light)'],
    ['dark', [{name: 'prefers-color-scheme', value: 'dark'}], '(prefers-color-scheme: dark)'],
    ['forced colours', [{name: 'forced-colors', value: 'active'}], '(forced-colors: active)'],
];

let browser, directory;
before(async () => {
    browser = await connect();
    directory = process.env.ZARVEL_KEEP_SHOTS || scratchDirectory();
});
after(async () => {
    await browser?.disconnect();
    if (!process.env.ZARVEL_KEEP_SHOTS) removeDirectory(directory);
});

for (const [mode, media, query] of modes) {
    test(`contrast in ${mode}`, async () => {
        const page = await openSite(browser, {media});
        try {
            assert.ok(await page.evaluate(q => matchMedia(q).matches, query), `${query} holds`);
            const stem = join(directory, mode.replace(' ', '-'));
            await formShot(page, `${stem}-focused.png`);
            await page.keyboard.press('Tab');
            assert.equal(await focusedId(page), 'txtAY');
            await formShot(page, `${stem}-unfocused.png`);
            console.log(`${mode}:`);
            assert.equal(measure('contrast', `${stem}-focused.png`, `${stem}-unfocused.png`), 0,
                         'contrast too low as above');
        } finally {
            await page.close();
        }
    });
}
