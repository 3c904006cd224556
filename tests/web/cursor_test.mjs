// The pointer in the page: while a mouse points over the picture the game's pointer is the
// mouse's cursor, in its shape, and the canvas shows the board under it, so a move of the mouse
// draws nothing; where the game's pointer stands elsewhere (the mouse beside the picture, the
// pointer held at its edge; a finger's touch) it is composed into the picture.

import assert from 'node:assert/strict';
import { test } from 'node:test';

import { openPage, pagePoint, waitForEvent, withBrowser } from './harness.mjs';

// Grass between the holes, and the left edge where the pointer stops while the mouse is left of
// the picture (the page is wider than the picture): nothing of the game changes in these squares
// while it plays.
const GRASS = { x: 300, y: 170 };
const BESIDE = { x: 0, y: 170 };
const SQUARE = 20;  // more than the pointer's 16 pixels, round its hot spot

// The canvas's pixels in the square at `at`, as text to compare.
const square = (page, at) => page.evaluate(async (x, y, side) => {
    const { pixels } = await window.plimScreen(Math.max(x - 2, 0), Math.max(y - 2, 0), side, side);
    return Array.from(pixels).join();
}, at.x, at.y, SQUARE);

const cursor = (page) => page.evaluate(() => document.getElementById('screen').style.cursor);

// Waits until the canvas's cursor is the game's pointer (`shown`) or not, and the square at `at`
// is (`same`) or is not the same as `pixels`.
async function waitFor(page, shown, at, pixels, same) {
    await page.waitForFunction(async (wanted, x, y, side, text, equal) => {
        const style = document.getElementById('screen').style.cursor;
        if (style.startsWith('image-set') !== wanted) {
            return false;
        }
        const { pixels: now } = await window.plimScreen(Math.max(x - 2, 0), Math.max(y - 2, 0),
                                                        side, side);
        return (Array.from(now).join() === text) === equal;
    }, { polling: 20 }, shown, at.x, at.y, SQUARE, pixels, same);
}

async function moveTo(page, x, y) {
    const to = await pagePoint(page, x, y);
    await page.mouse.move(to.x - 4, to.y - 4);
    await page.mouse.move(to.x, to.y);
}

// A mouse over the picture moves the cursor; beside it, the pointer is drawn at the edge. The
// moves reach the program through memory shared with its worker where the page is isolated from
// other sites (`isolated`), else as messages.
async function cursorFollowsMouse(isolated) {
    await withBrowser({ isolated }, async (browser, server) => {
        const page = await openPage(browser, server, 'clock=12:00:00.00&start=now');
        assert.equal(await page.evaluate(() => self.crossOriginIsolated), isolated);
        await waitForEvent(page, (event) => event.ev === 'phase' && event.name === 'play');
        await moveTo(page, GRASS.x, GRASS.y);
        await page.waitForFunction(
            () => document.getElementById('screen').style.cursor.startsWith('image-set'));
        assert.match(await cursor(page),
                     /^image-set\(url\("data:image\/png;base64,[^)]+\) 1x\) \d+ \d+, none$/);
        const grass = await square(page, GRASS);
        const edge = await square(page, BESIDE);

        // Left of the picture: the pointer held at the left edge, drawn there, the cursor gone.
        const beside = await pagePoint(page, BESIDE.x, BESIDE.y);
        await page.mouse.move(beside.x - 10, beside.y);
        await waitFor(page, false, BESIDE, edge, false);
        assert.equal(await square(page, GRASS), grass, 'nothing is left where the cursor was');

        // Back over the picture: the cursor again, the edge as it was.
        await moveTo(page, GRASS.x, GRASS.y);
        await waitFor(page, true, BESIDE, edge, true);
        assert.equal(await square(page, GRASS), grass, 'the pointer is not drawn under the cursor');
        assert.deepEqual(page.errors, []);
    });
}

test('the cursor follows the mouse over the picture, the moves shared with the worker',
     () => cursorFollowsMouse(true));
test('the cursor follows the mouse over the picture, the moves as messages',
     () => cursorFollowsMouse(false));

// The page laid out anew under a mouse that does not move (here made smaller): the mouse keeps
// its place on the picture, so the cursor still shows the game's pointer, now at the picture's
// new size.
test('the cursor takes the picture\'s new size when the page is laid out anew', async () => {
    await withBrowser({}, async (browser, server) => {
        const page = await openPage(browser, server, 'clock=12:00:00.00&start=now');
        await waitForEvent(page, (event) => event.ev === 'phase' && event.name === 'play');
        await moveTo(page, GRASS.x, GRASS.y);
        await page.waitForFunction(
            () => document.getElementById('screen').style.cursor.startsWith('image-set'));
        const before = await cursor(page);
        const viewport = page.viewport();
        await page.setViewport({ ...viewport, width: Math.round(viewport.width * 0.6),
                                 height: Math.round(viewport.height * 0.6) });
        await page.waitForFunction((old) => {
            const now = document.getElementById('screen').style.cursor;
            return now.startsWith('image-set') && now !== old;
        }, {}, before);
        assert.deepEqual(page.errors, []);
    });
});

test('a touch draws the pointer where the finger touched', async () => {
    await withBrowser({}, async (browser, server) => {
        const viewport = { width: 1300, height: 1000, deviceScaleFactor: 1, hasTouch: true };
        const page = await openPage(browser, server, 'clock=12:00:00.00&start=now', { viewport });
        await waitForEvent(page, (event) => event.ev === 'phase' && event.name === 'play');
        const grass = await square(page, GRASS);
        const protocol = await page.createCDPSession();
        const at = await pagePoint(page, GRASS.x, GRASS.y);
        await protocol.send('Input.dispatchTouchEvent',
                            { type: 'touchStart', touchPoints: [{ x: at.x, y: at.y }] });
        await protocol.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
        await waitFor(page, false, GRASS, grass, false);
        assert.equal(await cursor(page), '');
        assert.deepEqual(page.errors, []);
    });
});
