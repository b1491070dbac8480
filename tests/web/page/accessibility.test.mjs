// What a screen reader gets from the page, read from Chromium's accessibility
// tree rather than from the markup: the boxes' names and roles, the captions
// tied to their boxes, the picture's name, and the polite live region that
// announces each new result while the focus stays where the user types.
import assert from 'node:assert/strict';
import {after, before, test} from 'node:test';
import {AccessibilityTree, awaitOutput, connect, focusedId, openSite, timeout} from './session.mjs';

// box, accessible name, the caption that labels it
const boxes = [
    ['txtAX', 'Point A X', 'Label2_0'],
    ['txtAY', 'Point A Y', 'Label2_0'],
    ['txtAZ', 'Point A Z', 'Label2_0'],
    ['txtBX', 'Point B X', 'Label2_1'],
    ['txtBY', 'Point B Y', 'Label2_1'],
    ['txtBZ', 'Point B Z', 'Label2_1'],
    ['txtZarvel', 'Direction', 'Label4'],
];

let browser, page;
before(async () => {
    browser = await connect();
    page = await openSite(browser);
});
after(async () => {
    await page?.close();
    await browser?.disconnect();
});

// The ways a caption can be tied to a box in the tree: aria-labelledby and
// aria-describedby relations, or a <label for> among the name's sources
// (kept there even where aria-label gives the name).
function captionsOf(node) {
    const related = [];
    for (const relation of ['labelledby', 'describedby']) {
        for (const target of AccessibilityTree.property(node, relation)?.relatedNodes ?? []) {
            related.push({relation, backendId: target.backendDOMNodeId});
        }
    }
    for (const source of node.name?.sources ?? []) {
        if (source.nativeSource !== 'labelfor') continue;
        for (const target of source.nativeSourceValue?.relatedNodes ?? []) {
            related.push({relation: 'label for', backendId: target.backendDOMNodeId});
        }
    }
    return related;
}

test('each box is a text field with its name, tied to its caption', async () => {
    const tree = await AccessibilityTree.of(page);
    try {
        for (const [box, name, caption] of boxes) {
            const node = await tree.of(box);
            assert.equal(node.role?.value, 'textbox', `${box}'s role`);
            assert.equal(node.name?.value, name, `${box}'s name`);
            const captionId = await tree.backendIdOf(caption);
            const ties = captionsOf(node);
            assert.ok(ties.some(tie => tie.backendId === captionId),
                      `${box} is tied to ${caption} by none of its relations: ${JSON.stringify(ties)}`);
        }
    } finally {
        await tree.detach();
    }
});

test('the picture is an image named Microchip', async () => {
    const tree = await AccessibilityTree.of(page);
    try {
        const node = await tree.of('Image1');
        assert.equal(node.role?.value, 'image');
        assert.equal(node.name?.value, 'Microchip');
    } finally {
        await tree.detach();
    }
});

test('a new result is announced politely while the focus stays in the box typed into', async () => {
    let tree = await AccessibilityTree.of(page);
    try {
        const status = await tree.of('announcer');
        assert.equal(status.role?.value, 'status');
        assert.equal(AccessibilityTree.property(status, 'live')?.value, 'polite');
        assert.equal(AccessibilityTree.property((await tree.of('txtAX')), 'focused')?.value, true,
                     'txtAX has the focus once the page is ready');
    } finally {
        await tree.detach();
    }

    // Tab selects the next box's 0, which the 3 replaces: B = (3, 0, 0).
    for (let i = 0; i < 3; i++) await page.keyboard.press('Tab');
    assert.equal(await focusedId(page), 'txtBX');
    await page.keyboard.type('3');
    await awaitOutput(page, '(1/0/0)');
    // The page may fill the region a moment after the box, so that a screen
    // reader notices the change.
    await page.waitForFunction(() => document.getElementById('announcer').textContent.trim() === '(1/0/0)',
                               {timeout});

    tree = await AccessibilityTree.of(page);
    try {
        assert.equal(tree.text(await tree.of('announcer')).trim(), '(1/0/0)', 'what the live region holds');
        const box = await tree.of('txtBX');
        assert.equal(AccessibilityTree.property(box, 'focused')?.value, true, 'txtBX keeps the focus');
        assert.equal(tree.text(box), '3', "txtBX's text");
    } finally {
        await tree.detach();
    }
});
