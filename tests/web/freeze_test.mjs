// A hidden tab (Page.setWebLifecycleState frozen, then active) freezes the machine: back again,
// the page shows the pause banner and the game stands still until the player clicks, and then
// plays on where it was, without losing play time: the trace has the freeze and the thaw as the
// host's, at one emulated time with nothing between, and the simulated player's game, frozen in
// the middle, gives the native headless trace of the same game.

import assert from 'node:assert/strict';
import { test } from 'node:test';

import {
    nativeTrace, openPage, pagePoint, programEvents, trace, waitForEvent, withBrowser,
} from './harness.mjs';

const SEED = 3;
const CLOCK = '12:00:00.00';
// A fixed duration: how long the tab stays frozen, in wall time, long against the game's pace;
// what is checked is that the game stands still all that while and after, until the click.
const FROZEN_MS = 2000;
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

        // The machine frozen for the tab gone away (as the worker took the page's word: at once,
        // or only once woken, where the browser froze it too), and the banner drawn after the
        // page woke.
        const { event: frozen, index } = await waitForEvent(page, (event) => event.ev === 'frozen');
        assert.equal(frozen.by, 'away');
        await page.waitForFunction(
            async () => (await window.plimScreen(0, 0, 1, 1)).drawnAt > window.plimResumed,
            { polling: 10 });

        const corner = await pagePoint(page, 4, 4);
        await page.mouse.click(corner.x, corner.y);
        const { event: thawed } = await waitForEvent(page, (event) => event.ev === 'thawed');
        const traced = await trace(page);
        assert.deepEqual(traced[index + 1], thawed, 'the game went on while frozen');
        assert.equal(thawed.t, frozen.t);

        const until = frozen.t + PLAY_AFTER_SECONDS;
        await waitForEvent(page, (event, i, t) => event.t > t, until);
        const seen = programEvents(await trace(page)).filter((event) => event.t <= until);
        const wanted = expected.filter((event) => event.t <= until);
        assert.ok(wanted.length > programEvents(traced).length,
                  'the native game goes on past the freeze');
        assert.deepEqual(seen, wanted);
        assert.deepEqual(page.errors, []);
    });
});
