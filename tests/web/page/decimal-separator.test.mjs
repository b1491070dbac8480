// The output's decimal separator follows the browser's languages
// (--accept-lang, desktop_session_browser's lang=): ',' in German; '.' in
// Egyptian Arabic and Persian, whose own separator goes with their own digits
// while the page writes Latin ones. The session's browser picks the row.
import assert from 'node:assert/strict';
import {after, before, test} from 'node:test';
import {awaitOutput, connect, openSite} from './session.mjs';

// first of navigator.languages, direction from A = (0, 0, 0) to B = (3, 4, 0)
const expected = new Map([
    ['de-DE', '(0,6/0,8/0)'],
    ['ar-EG', '(0.6/0.8/0)'],
    ['fa-IR', '(0.6/0.8/0)'],
]);

let browser, page;
before(async () => {
    browser = await connect();
    page = await openSite(browser);
});
after(async () => {
    await page?.close();
    await browser?.disconnect();
});

test('the decimal separator of the browser\'s language', async () => {
    const language = await page.evaluate(() => navigator.languages[0]);
    assert.ok(expected.has(language), `no case for the browser's language ${language}`);
    // Tab selects each next box's 0, which the digit replaces.
    for (let i = 0; i < 3; i++) await page.keyboard.press('Tab');
    await page.keyboard.type('3');
    await page.keyboard.press('Tab');
    await page.keyboard.type('4');
    await awaitOutput(page, expected.get(language));
});
