// The page on five screens, phones and tablets held either way, a laptop and a desktop: the
// picture as large as the page allows at 4:3 (at least 95 % of the largest such box), inside the
// page, with no visible button over it; the game started by a tap or a click on the title card;
// the Pause button freezes the machine (data-plim "paused") and a tap or click on the picture
// plays on ("running"); the screen is kept awake exactly while the game runs. With PLIM_SCREENSHOTS set to a directory, the phone's screens during
// play are written there (the README shows them).

import assert from 'node:assert/strict';
import { writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { test } from 'node:test';

import { openPage, waitForEvent, waitForState, withBrowser } from './harness.mjs';

const SCREENS = [
    { name: 'a phone held upright', shot: 'phone-upright.png',
      viewport: { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true } },
    { name: 'a phone held sideways', shot: 'phone-sideways.png',
      viewport: { width: 844, height: 390, deviceScaleFactor: 3, isMobile: true, hasTouch: true,
                  isLandscape: true } },
    { name: 'a tablet held sideways',
      viewport: { width: 1180, height: 820, deviceScaleFactor: 2, isMobile: true, hasTouch: true,
                  isLandscape: true } },
    { name: 'a laptop', viewport: { width: 1366, height: 768, deviceScaleFactor: 1 } },
    { name: 'a desktop', viewport: { width: 1920, height: 1080, deviceScaleFactor: 1 } },
];

// Runs in the page before its own script: a wake lock that notes in window.plimWakeLock whether
// the page holds it.
function noteWakeLock() {
    window.plimWakeLock = 'never asked';
    const sentinel = new EventTarget();
    sentinel.release = async () => {
        window.plimWakeLock = 'released';
        sentinel.dispatchEvent(new Event('release'));
    };
    Object.defineProperty(navigator, 'wakeLock', { value: { request: async (type) => {
        window.plimWakeLock = `held (${type})`;
        return sentinel;
    } } });
}

async function waitForWakeLock(page, wanted) {
    await page.waitForFunction((lock) => window.plimWakeLock === lock, {}, wanted);
}

// The picture's box and every button that can be seen, in CSS pixels.
async function whatLiesWhere(page) {
    return page.evaluate(() => {
        const rect = (element) => {
            const r = element.getBoundingClientRect();
            return { left: r.left, top: r.top, right: r.right, bottom: r.bottom,
                     width: r.width, height: r.height };
        };
        const buttons = [...document.querySelectorAll('button')]
            .filter((button) => button.getClientRects().length > 0 &&
                                getComputedStyle(button).visibility !== 'hidden')
            .map((button) => ({ name: button.getAttribute('aria-label') || button.textContent,
                                ...rect(button) }));
        return { picture: rect(document.getElementById('screen')), buttons,
                 page: { width: window.innerWidth, height: window.innerHeight } };
    });
}

function overlaps(a, b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

function assertPictureFills({ picture, page }) {
    const largest = Math.min(page.width, (page.height * 4) / 3);
    assert.ok(picture.width >= 0.95 * largest,
              `the picture is ${picture.width} wide, the largest 4:3 box ${largest}`);
    assert.ok(Math.abs(picture.width * 3 - picture.height * 4) <= 3 * 1.5,
              `the picture is not 4:3: ${picture.width} x ${picture.height}`);
    const slack = 0.01;
    assert.ok(picture.left >= -slack && picture.top >= -slack &&
              picture.right <= page.width + slack && picture.bottom <= page.height + slack,
              `the picture leaves the page: ${JSON.stringify(picture)}`);
}

// A tap on a touch screen, else a click, at the centre of `box`.
async function touch(page, viewport, box) {
    const x = (box.left + box.right) / 2;
    const y = (box.top + box.bottom) / 2;
    if (viewport.hasTouch) {
        await page.touchscreen.tap(x, y);
    } else {
        await page.mouse.click(x, y);
    }
}

test('on every screen the picture fills the page beside the buttons, and Pause pauses',
     async (t) => {
    const shots = process.env.PLIM_SCREENSHOTS;
    await withBrowser({}, async (browser, server) => {
        for (const screen of SCREENS) {
            await t.test(screen.name, async () => {
                const page = await openPage(browser, server, 'clock=12:00:00.00&autoplay=7',
                                            { viewport: screen.viewport, before: noteWakeLock });
                await waitForState(page, 'ready');
                const ready = await whatLiesWhere(page);
                assert.equal(await page.evaluate(() => window.plimWakeLock), 'never asked',
                             'the screen is kept awake before the game');
                assertPictureFills(ready);
                const word = screen.viewport.hasTouch ? 'Tap' : 'Click';
                assert.ok(ready.buttons.some((button) => button.name === `${word} to play`),
                          `no "${word} to play" on the title card`);

                await touch(page, screen.viewport, ready.picture);
                await waitForState(page, 'running');
                await waitForWakeLock(page, 'held (screen)');
                await waitForEvent(page, (event) => event.ev === 'phase' && event.name === 'play');
                const running = await whatLiesWhere(page);
                assertPictureFills(running);
                for (const button of running.buttons) {
                    assert.ok(!overlaps(button, running.picture),
                              `the button ${button.name} lies over the picture`);
                }
                if (shots && screen.shot) {
                    // A moment of play: the simulated player has scored.
                    await waitForEvent(page, (event) => event.ev === 'score' && event.value > 0);
                    writeFileSync(join(shots, screen.shot), await page.screenshot());
                }

                const pause = running.buttons.find((button) => button.name === 'Pause');
                assert.ok(pause, 'no Pause button while the game runs');
                assert.ok(pause.width >= 40 && pause.height >= 40, 'the Pause button is too small');
                await touch(page, screen.viewport, pause);
                await waitForState(page, 'paused');
                await waitForWakeLock(page, 'released');
                await touch(page, screen.viewport, running.picture);
                await waitForState(page, 'running');
                await waitForWakeLock(page, 'held (screen)');
                assert.deepEqual(page.errors, []);
                await page.close();
            });
        }
    });
});
