// What the page offers after a day's game, against the score server with the site. On a phone
// held upright, one held sideways and a tablet, each in the full screen that the tap on Play
// asked for: Share, Save replay and "Send to today's board" lie in the full screen beside the
// picture, none over it, each reachable where it shows, and each works: the share sheet gets the
// day's line, the replay downloads, the game goes to the board. And on a desktop's screens of
// 1366 x 768 and 1280 x 800, nothing of the page lies over the picture. The handheld games are
// played by a person's hand in real time, some 100 s, all at once, as the board takes no game on
// a test's fast clock; the desktop's game, a person's without a move, on the fast clock.

import assert from 'node:assert/strict';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { test } from 'node:test';

import { artifacts, downloaded, openPage, playDay, withBrowser } from './harness.mjs';

// A whole game in real time, with room for a busy machine.

const HANDHELDS = [
    { name: 'phone-upright',
      viewport: { width: 412, height: 823, deviceScaleFactor: 2.625, isMobile: true,
                  hasTouch: true } },
    { name: 'phone-sideways',
      viewport: { width: 823, height: 412, deviceScaleFactor: 2.625, isMobile: true,
                  hasTouch: true } },
    { name: 'tablet',
      viewport: { width: 1024, height: 768, deviceScaleFactor: 2, isMobile: true,
                  hasTouch: true } },
];

const DESKTOPS = [{ width: 1366, height: 768 }, { width: 1280, height: 800 }];

const utcToday = () => new Date().toISOString().slice(0, 10);

// Runs in the page before its own script: a share sheet that keeps what it was given.
function withShareSheet() {
    navigator.share = async function (data) {
        window.plimShared = data;
    };
}

// Once the page has laid itself out after its last change: the layout follows the panels' size
// (a ResizeObserver), which a frame's rendering tells after its animation frames, so by the next
// frame's.
async function laidOut(page) {
    await page.evaluate(() => new Promise((resolve) => {
        requestAnimationFrame(() => requestAnimationFrame(resolve));
    }));
}

// The elements of the page that lie over the picture's box (by more than a rounding's half
// pixel), but for the picture's own and those that belong over it (the title card, the note);
// and, for each of `wanted` (selectors), whether it shows whole within the page with nothing
// over its middle, inside the full-screen element when there is one.
async function whatLiesWhere(page, wanted = []) {
    return page.evaluate((selectors) => {
        const picture = document.getElementById('screen').getBoundingClientRect();
        const slack = 0.5;
        const over = (r) => r.left < picture.right - slack && picture.left < r.right - slack &&
                            r.top < picture.bottom - slack && picture.top < r.bottom - slack;
        const own = (element) => element.id === 'stage' || element.id === 'screen' ||
                                 element.closest('.over-picture') !== null;
        const overPicture = [...document.body.querySelectorAll('*')]
            .filter((element) => !own(element))
            .filter((element) => {
                const r = element.getBoundingClientRect();
                return r.width > 0 && r.height > 0 && over(r);
            })
            .map((element) => element.id || element.tagName);
        const reach = {};
        for (const selector of selectors) {
            const element = document.querySelector(selector);
            const r = element.getBoundingClientRect();
            const top = document.elementFromPoint(r.left + r.width / 2, r.top + r.height / 2);
            const full = document.fullscreenElement;
            reach[selector] = r.width > 0 && r.left >= 0 && r.top >= 0 &&
                              r.right <= window.innerWidth && r.bottom <= window.innerHeight &&
                              element.contains(top) && (!full || full.contains(element));
        }
        return { overPicture, reach, fullscreen: document.fullscreenElement?.id ?? null };
    }, wanted);
}

// The replay that a tap on "Save replay" downloads: its text.
async function tapSaveReplay(page, downloads) {
    return (await downloaded(page, downloads, () => page.tap('#save-replay'))).text;
}

async function handheld({ name, viewport }, date) {
    const downloads = mkdtempSync(join(tmpdir(), 'plim-downloads-'));
    try {
        await withBrowser({ board: true }, async (browser, server) => {
            const page = await openPage(browser, server, `daily=${date}`,
                                        { viewport, before: withShareSheet });
            await page.waitForFunction(() => document.documentElement.dataset.plim === 'ready');
            await page.tap('#play');
            await page.waitForFunction(() => document.fullscreenElement?.id === 'stage');
            await playDay(page, { byHand: true });
            await page.waitForSelector('#board-send-button', { visible: true });
            await laidOut(page);
            const offered = ['#share', '#save-replay', '#board-name', '#board-send-button'];
            const seen = await whatLiesWhere(page, offered);
            await page.screenshot({ path: join(artifacts(), `after-game-${name}.png`) });
            assert.equal(seen.fullscreen, 'stage', name);
            assert.deepEqual(seen.overPicture, [], `${name}: over the picture`);
            assert.deepEqual(seen.reach, Object.fromEntries(offered.map((s) => [s, true])), name);

            await page.tap('#share');
            await page.waitForFunction(() => window.plimShared);
            assert.match((await page.evaluate(() => window.plimShared)).url, new RegExp(date));
            assert.match(await tapSaveReplay(page, downloads), new RegExp(`^daily ${date}$`, 'm'));
            await page.tap('#board-name');
            await page.keyboard.type('Ann');
            await page.tap('#board-send-button');
            await page.waitForSelector('#board-games li.sent');
            // Each tap was the page's: the game over stays, in the full screen.
            assert.equal(await page.evaluate(() => document.fullscreenElement?.id), 'stage');
            assert.equal(await page.evaluate(() => window.plimTrace.at(-1).ev), 'exit', name);
            assert.deepEqual(page.errors, []);
        });
    } finally {
        rmSync(downloads, { recursive: true, force: true });
    }
}

async function desktops(date) {
    await withBrowser({ board: true }, async (browser, server) => {
        const page = await openPage(browser, server, `daily=${date}&start=now`,
                                    { fast: true, viewport: { ...DESKTOPS[0], deviceScaleFactor: 1 } });
        await playDay(page, { byHand: false });
        await page.waitForSelector('#board-send-button', { visible: true });
        for (const size of DESKTOPS) {
            await page.setViewport({ ...size, deviceScaleFactor: 1 });
            await page.waitForFunction((width) => window.innerWidth === width, {}, size.width);
            await laidOut(page);
            const seen = await whatLiesWhere(page, ['#share', '#save-replay', '#board-send-button']);
            await page.screenshot({
                path: join(artifacts(), `after-game-${size.width}x${size.height}.png`) });
            assert.deepEqual(seen.overPicture, [], `${size.width} x ${size.height}`);
            assert.ok(Object.values(seen.reach).every((reached) => reached),
                      `${size.width} x ${size.height}: ${JSON.stringify(seen.reach)}`);
        }
        assert.deepEqual(page.errors, []);
    });
}

test('after a day\'s game the page offers Share, Save replay and the board beside the picture',
     async () => {
    const date = utcToday();
    await Promise.all([...HANDHELDS.map((device) => handheld(device, date)), desktops(date)]);
});
