// The page's session: the tab's title shows the best score that the browser keeps; Ctrl+Break
// ends the session as Q does (the program ends as the PC says, "*Break*" and then any key, and
// the page is over with its last screen and no end banner, since no game was played to its end);
// a click then plays a fresh game with a trace of its own, the best score unchanged. A tap
// answers the final wait as Enter does.

import assert from 'node:assert/strict';
import { test } from 'node:test';

import { canvasPixels, openPage, pagePoint, trace, waitForEvent, waitForState, withBrowser }
    from './harness.mjs';

const BEST = 980;
// Where the end banner lies on the 640 x 480 screen (left, top, width, height).
const END_BOX = [200, 176, 240, 128];

// Runs in the page before its own script: a best score kept from an earlier visit.
function keepBest() {
    window.localStorage.setItem('plim-best-score', '980');
}

// Whether the canvas shows a banner's white frame around a black border at `box`.
function framed(pixels, [left, top, width, height]) {
    const rgb = (x, y) => [...pixels.subarray((y * 640 + x) * 4, (y * 640 + x) * 4 + 3)];
    const is = (x, y, value) => rgb(x, y).every((c) => c === value);
    const right = left + width - 1;
    const bottom = top + height - 1;
    for (let x = left; x <= right; ++x) {
        if (!is(x, top, 255) || !is(x, bottom, 255) ||
            (x > left && x < right && (!is(x, top + 1, 0) || !is(x, bottom - 1, 0)))) {
            return false;
        }
    }
    return true;
}

test('Ctrl+Break ends the session as Q does, and the tab shows the best kept', async () => {
    await withBrowser({}, async (browser, server) => {
        const page = await openPage(browser, server, 'clock=12:00:00.00&start=now',
                                    { before: keepBest });
        await waitForEvent(page, (event) => event.ev === 'phase' && event.name === 'play');
        assert.equal(await page.title(), `Zapt the Plim, best ${BEST}`);

        // With the printer echo on (Ctrl+PrtSc), the program's lines reach the console: the
        // key goes in once it asks for one, and not with the break, before the wait begins.
        const asked = new Promise((resolve) => page.on('console', (message) => {
            if (message.text().includes('Hit any key to return to system')) {
                resolve();
            }
        }));
        await page.keyboard.down('Control');
        await page.keyboard.press('PrintScreen');
        await page.keyboard.press('Pause');
        await page.keyboard.up('Control');
        await waitForEvent(page, (event) => event.ev === 'key' && event.name === 'ctrl+break');
        await asked;
        assert.equal(await page.evaluate(() => document.documentElement.dataset.plim), 'running',
                     'after Ctrl+Break the program waits for a key');
        await page.keyboard.press('Space');
        await waitForState(page, 'over');
        const ended = await trace(page);
        assert.equal(ended.at(-1).ev, 'exit');
        assert.equal(ended.at(-1).code, 0);
        assert.ok(!framed(await canvasPixels(page), END_BOX), 'no end banner after Ctrl+Break');

        const centre = await pagePoint(page, 320, 240);
        await page.mouse.click(centre.x, centre.y);
        await waitForState(page, 'running');
        const { index } = await waitForEvent(page, (event) => event.ev === 'seed');
        assert.equal(index, 0, 'the fresh game has a trace of its own');
        assert.equal(await page.title(), `Zapt the Plim, best ${BEST}`);
        assert.equal(await page.evaluate(() => window.localStorage.getItem('plim-best-score')),
                     String(BEST));
        assert.deepEqual(page.errors, []);
    });
});

// A finger has no keys: a tap on the picture answers the final wait as Enter does, which the
// program's host rules (a mouse's click answers nothing, as the unit tests hold).
test('a tap answers the final wait as Enter does', async () => {
    await withBrowser({}, async (browser, server) => {
        const page = await openPage(browser, server, 'start=now', {
            fast: true,
            viewport: { width: 1024, height: 768, deviceScaleFactor: 1, hasTouch: true,
                        isMobile: true },
        });
        await waitForEvent(page, (event) => event.ev === 'phase' && event.name === 'wait');
        const middle = await pagePoint(page, 320, 240);
        await page.touchscreen.tap(middle.x, middle.y);
        const answer = await waitForEvent(page, (event) => event.ev === 'key');
        assert.equal(answer.event.name, 'enter');
        const end = await waitForEvent(page, (event) => event.ev === 'exit');
        assert.ok(end.event.t - answer.event.t < 0.01, 'the key ends the wait');
        assert.deepEqual(page.errors, []);
    });
});
