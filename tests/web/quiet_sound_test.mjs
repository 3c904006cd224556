// The page's sound while the machine stands frozen: the audio context is suspended a while into
// the freeze (here, the game paused with Escape), and playing on resumes it; the timeline's start
// is set again against the audio clock at once, and each time it is set it agrees with the clock
// then, the suspension's standstill of the clock counted in.

import assert from 'node:assert/strict';
import { test } from 'node:test';

import { openPage, pagePoint, trace, waitForEvent, waitForState, withBrowser } from './harness.mjs';

const RATE = 48000;
// A start read from the clock's steps lies within some milliseconds of where it is (one missed
// by the suspension would be off by the seconds it lasted); more on a busy machine.
const AGREEMENT_MS = 50;
// The start is set again this soon after the context runs again: a device's step or two later
// (the speaker plays 30 ms behind its timeline), more on a busy machine; the clock's own following
// comes only every 10 s.
const RESET_MS = 1000;
// The game stays paused this long after the context is suspended.
const QUIET_MS = 1500;

// Runs in the page before its own script: the audio context in window.plimAudio, when it began
// to run each time in window.plimRunning, and each start handed to the speaker with the audio
// clock and performance.now() then, in window.plimStarts.
function watchSound() {
    window.plimStarts = [];
    window.plimRunning = [];
    const Context = window.AudioContext;
    window.AudioContext = class extends Context {
        constructor(options) {
            super(options);
            window.plimAudio = this;
            this.addEventListener('statechange', () => {
                if (this.state === 'running') {
                    window.plimRunning.push(performance.now());
                }
            });
        }
    };
    const Node = window.AudioWorkletNode;
    window.AudioWorkletNode = class extends Node {
        constructor(context, name, options) {
            super(context, name, options);
            const post = this.port.postMessage.bind(this.port);
            const note = (items) => {
                for (const [what, frame] of items) {
                    if (what === 'origin') {
                        window.plimStarts.push({ frame, clock: context.currentTime,
                                                 now: performance.now() });
                    }
                }
            };
            note(options.processorOptions.items);
            this.port.postMessage = (items) => {
                note(items);
                post(items);
            };
        }
    };
}

const audioState = (page) => page.evaluate(() => window.plimAudio.state);

test('a paused game suspends the audio context; playing on resumes it, its start set again',
     async () => {
    await withBrowser({}, async (browser, server) => {
        const page = await openPage(browser, server, 'clock=12:00:00.00&start=now',
                                    { before: watchSound });
        await waitForEvent(page, (event) => event.ev === 'phase' && event.name === 'play');
        await page.waitForFunction(() => window.plimStarts.length > 0);
        // Twice: a start set late by chance, by the clock's own following, would not be twice.
        for (let pause = 0; pause < 2; ++pause) {
            await page.keyboard.press('Escape');
            await waitForState(page, 'paused');
            await page.waitForFunction(() => window.plimAudio.state === 'suspended');
            await new Promise((resolve) => setTimeout(resolve, QUIET_MS));
            assert.equal(await audioState(page), 'suspended');

            const paused = (await trace(page)).at(-1).t;
            const corner = await pagePoint(page, 4, 4);
            await page.mouse.click(corner.x, corner.y);
            await waitForEvent(page, (event, i, t) => event.ev === 'tone' && event.t > t, paused);
            // The start set again once the context runs again.
            await page.waitForFunction(() => window.plimAudio.state === 'running' &&
                                       window.plimStarts.at(-1).now > window.plimRunning.at(-1));
            const starts = await page.evaluate(() => window.plimStarts);
            const running = (await page.evaluate(() => window.plimRunning)).at(-1);
            const reset = starts.find((start) => start.now > running).now - running;
            assert.ok(reset < RESET_MS, `the start was set ${reset} ms after the context ran again`);
        }
        const starts = await page.evaluate(() => window.plimStarts);
        // Every start, before and after, puts the timeline's frame 0 at the same moment of
        // performance.now().
        const zeros = starts.map(
            (start) => (start.frame / RATE - start.clock) * 1000 + start.now);
        for (const zero of zeros) {
            assert.ok(Math.abs(zero - zeros[0]) < AGREEMENT_MS,
                      `the timeline's start moved by ${zero - zeros[0]} ms`);
        }
        assert.deepEqual(page.errors, []);
    });
});
