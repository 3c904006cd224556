// A whole game in the page (the simulated player's, ended with a key at its final wait) offers
// "Save replay"; the file it downloads, named plim-YYYY-MM-DD-HHMM-SCORE.plim, replays natively
// with --headless --script to the page's own trace and score, and says that it was played on the
// fast clock that the page plays it on, a game of some 105 s in some 13 s, and that no finger
// moved the pointer; the replay of a game where a finger did says "pointer touch".

import assert from 'node:assert/strict';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { test } from 'node:test';

import {
    FAST_WALL_SPEED, downloaded, nativeTrace, openPage, pagePoint, waitForEvent, withBrowser,
} from './harness.mjs';

// The replay that "Save replay" downloads into `downloads`, once the game has ended: its file's
// name and its text.
async function savedReplay(page, downloads) {
    // Clicked in the page: on a touch screen the game plays in full screen, over the button.
    const { name, text } = await downloaded(
        page, downloads, () => page.$eval('#save-replay', (button) => button.click()));
    return { name, recording: text };
}

async function withDownloads(body) {
    const downloads = mkdtempSync(join(tmpdir(), 'plim-downloads-'));
    try {
        await body(downloads);
    } finally {
        rmSync(downloads, { recursive: true, force: true });
    }
}

test('the replay the page saves plays natively to the page\'s trace', async () => {
    await withDownloads(async (downloads) => {
        await withBrowser({}, async (browser, server) => {
            const page = await openPage(browser, server, 'autoplay=7&start=now', { fast: true });
            await waitForEvent(page, (event) => event.ev === 'phase' && event.name === 'wait');
            assert.ok(await page.$eval('#save-replay', (button) => button.hidden),
                      'Save replay is offered before the game has ended');
            await page.keyboard.press('Enter');
            await waitForEvent(page, (event) => event.ev === 'exit');
            await page.waitForSelector('#save-replay:not([hidden])');
            const seen = await page.evaluate(() => window.plimTrace);
            const { name, recording } = await savedReplay(page, downloads);

            const score = seen.filter((event) => event.ev === 'score').at(-1).value;
            assert.ok(score > 0, 'the simulated player scored');
            assert.match(name, new RegExp(`^plim-\\d{4}-\\d{2}-\\d{2}-\\d{4}-${score}\\.plim$`));
            assert.match(recording, /^clock \d\d:\d\d:\d\d\.\d\d\nplayed \d{4}-\d\d-\d\d \d\d:\d\d\n/);
            assert.equal(recording.split('\n')[2], `wall-speed ${FAST_WALL_SPEED}`);
            // No finger moved the pointer.
            assert.equal(recording.split('\n')[3], 'pointer mouse');
            const played = recording.split('\n')[1].slice('played '.length);
            assert.equal(name, `plim-${played.slice(0, 10)}-${played.slice(11).replace(':', '')}` +
                               `-${score}.plim`);
            const replayed = nativeTrace(['--script', 'replay.plim'], { 'replay.plim': recording });
            assert.deepEqual(replayed, seen);
            assert.deepEqual(page.errors, []);
        });
    });
});

// A game in which a finger moved the pointer, once among the mouse's moves, says so in its
// recording, which plays natively to the page's trace all the same.
test('the replay of a game a finger played says pointer touch', async () => {
    await withDownloads(async (downloads) => {
        await withBrowser({}, async (browser, server) => {
            const page = await openPage(browser, server, 'start=now', {
                fast: true,
                viewport: { width: 1300, height: 1000, deviceScaleFactor: 1, hasTouch: true },
            });
            await waitForEvent(page, (event) => event.ev === 'phase' && event.name === 'play');
            const protocol = await page.createCDPSession();
            const corner = await pagePoint(page, 4, 4);
            const finger = await pagePoint(page, 100, 100);
            await page.mouse.move(corner.x, corner.y);
            await protocol.send('Input.dispatchTouchEvent',
                                { type: 'touchStart', touchPoints: [finger] });
            await protocol.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
            await waitForEvent(page, (event) => event.ev === 'phase' && event.name === 'wait');
            await page.keyboard.press('Enter');
            await waitForEvent(page, (event) => event.ev === 'exit');
            await page.waitForSelector('#save-replay:not([hidden])');
            const seen = await page.evaluate(() => window.plimTrace);
            const { recording } = await savedReplay(page, downloads);
            assert.deepEqual(recording.split('\n').slice(2, 4),
                             [`wall-speed ${FAST_WALL_SPEED}`, 'pointer touch']);
            assert.match(recording, / move 100 100\n/, 'the finger moved the pointer');
            const replayed = nativeTrace(['--script', 'replay.plim'], { 'replay.plim': recording });
            assert.deepEqual(replayed, seen);
            assert.deepEqual(page.errors, []);
        });
    });
});
