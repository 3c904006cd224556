// A hidden tab (Page.setWebLifecycleState frozen, then active) freezes the machine: back again,
// the page shows the pause banner and the game stands still until the player clicks, and then
// plays on where it was, without losing play time: the simulated player's game, frozen in the
// middle, gives the native headless trace of the same game.

import assert from 'node:assert/strict';
import { test } from 'node:test';

import { nativeTrace, openPage, pagePoint, trace, waitForEvent, withBrowser } from './harness.mjs';

const SEED = 3;
const CLOCK = '12:00:00.00';
// How long the tab stays frozen, in wall time: long against the game's pace.
const FROZEN_MS = 2000;
// Wall time during which the paused game must stand still.
const PAUSED_MS = 1000;
// Emulated seconds of play compared after the freeze.
const PLAY_AFTER_SECONDS = 4;

// Runs in the page before its own script: when the page was last woken from a freeze.
function watchResume() {
    window.plimResumed = Infinity;
    document.addEventListener('resume', () => {
        window.plimResumed = performance.now();
    });
}

const hold = (milliseconds) => new Promise((resolve) => setTimeout(resolve, milliseconds));

test('a frozen tab pauses the game, which plays on without losing time', async () => {
    const expected = nativeTrace(['--autoplay', '--autoplay-seed', String(SEED), '--clock', CLOCK]);
    await withBrowser({}, async (browser, server) => {
        const page = await openPage(browser, server, `autoplay=${SEED}&clock=${CLOCK}&start=now`,
                                    { before: watchResume });
        const protocol = await page.createCDPSession();
        // Well into the play: the first plim scored.
        await waitForEvent(page, (event) => event.ev === 'score');
        await protocol.send('Page.setWebLifecycleState', { state: 'frozen' });
        await hold(FROZEN_MS);
        await protocol.send('Page.setWebLifecycleState', { state: 'active' });

        // The banner drawn after the page woke, and nothing more happens in the game.
        await page.waitForFunction(
            async () => (await window.plimScreen(0, 0, 1, 1)).drawnAt > window.plimResumed,
            { polling: 10 });
        const paused = (await trace(page)).length;
        await hold(PAUSED_MS);
        assert.equal((await trace(page)).length, paused, 'the game went on while paused');
        const last = (await trace(page))[paused - 1];

        const corner = await pagePoint(page, 4, 4);
        await page.mouse.click(corner.x, corner.y);
        const until = last.t + PLAY_AFTER_SECONDS;
        await waitForEvent(page, (event, i, t) => event.t > t, until);
        const seen = (await trace(page)).filter((event) => event.t <= until);
        const wanted = expected.filter((event) => event.t <= until);
        assert.ok(wanted.length > paused, 'the native game goes on past the freeze');
        assert.deepEqual(seen, wanted);
        assert.deepEqual(page.errors, []);
    });
});
