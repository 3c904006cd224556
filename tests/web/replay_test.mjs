// A whole recorded game played in the page through script= gives window.plimTrace equal to the
// native headless trace of the same recording: the page plays it back on the fast clock, a game
// of some 105 s in some 13 s, and starts no speaker for it.

import assert from 'node:assert/strict';
import { test } from 'node:test';

import { native, nativeTrace, openPage, waitForEvent, withBrowser } from './harness.mjs';

// A game of the simulated player that runs across midnight, recorded by the native program and
// ended with a key at the final wait.
function recordedGame() {
    const { written } = native(
        ['--autoplay', '--autoplay-seed', '7', '--clock', '23:59:30.00', '--record', 'game.script',
         '--trace', 'trace.jsonl'],
        { outputs: ['game.script', 'trace.jsonl'] });
    const played = written['trace.jsonl'].toString('utf8').split('\n').filter((line) => line)
        .map((line) => JSON.parse(line));
    const wait = played.find((event) => event.ev === 'phase' && event.name === 'wait');
    assert.ok(wait, 'the recorded game comes to its final wait');
    const lines = written['game.script'].toString('utf8').split('\n').filter((line) => line);
    const [clock, ...inputs] = lines;
    const kept = inputs.filter((line) => Number.parseFloat(line) <= wait.t);
    return [clock, ...kept, `${(wait.t + 0.5).toFixed(9)} key enter`, ''].join('\n');
}

// Runs in the page before its own script: counts the audio worklets started.
function countWorklets() {
    window.plimWorklets = 0;
    const addModule = AudioWorklet.prototype.addModule;
    AudioWorklet.prototype.addModule = function (...parts) {
        ++window.plimWorklets;
        return addModule.apply(this, parts);
    };
}

function firstDifference(expected, actual) {
    const length = Math.max(expected.length, actual.length);
    for (let i = 0; i < length; ++i) {
        const [a, b] = [JSON.stringify(expected[i]), JSON.stringify(actual[i])];
        if (a !== b) {
            return `event ${i}: native ${a}, page ${b}`;
        }
    }
    return null;
}

test('a recorded game in the page gives the native trace', async () => {
    const recording = recordedGame();
    const expected = nativeTrace(['--script', 'game.script'], { 'game.script': recording });
    assert.equal(expected[expected.length - 1].ev, 'exit');
    await withBrowser({ extra: { '/game.script': recording } }, async (browser, server) => {
        const page = await openPage(browser, server, 'script=game.script&start=now',
                                    { fast: true, before: countWorklets });
        // The game's own end; the page keeps its trace until the player plays again.
        await waitForEvent(page, (event) => event.ev === 'exit');
        const seen = await page.evaluate(() => window.plimTrace);
        assert.equal(firstDifference(expected, seen), null);
        assert.equal(await page.evaluate(() => window.plimWorklets), 0);
        assert.deepEqual(page.errors, []);
    });
});
