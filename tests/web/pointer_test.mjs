// The player's pointer in the page: a mouse move and then a touch (through the DevTools
// protocol) onto a plim found in the canvas's pixels each score; the score line changes, and
// the sweep's tones go to the page's speaker as frames of its timeline at the program's spacing
// and lengths, back to back; the page's own speaker (its worklet and module) rendering those
// tones in an OfflineAudioContext plays each at its frequency and length, without a gap.

import assert from 'node:assert/strict';
import { test } from 'node:test';

import {
    PLIM_RGB, canvasPixels, openPage, pagePoint, plimsShown, waitForEvent, withBrowser,
} from './harness.mjs';

const SWEEP_TONES = 17;
// A plim shows for a while only: a busy machine may keep the test's pointer from it until it
// hid, a step outside the program; another plim is tried then, said, up to this many in all,
// and needing every try fails.
const TRIES = 3;
const SCORE_LINE_TOP = 430;  // the score line lies below the holes
const RATE = 48000;  // of the speaker's timeline and of the rendering
// The speaker plays its timeline this far behind the audio clock (hosts/sound/audio_format.h),
// and its wave comes out a little later still: its band-limited edges reach 16 frames ahead.
const PLAYBACK_DELAY_FRAMES = 1440;
const WAVE_LATENCY_FRAMES = 16;
const RAMP_FRAMES = 48;  // the rise from silence and the fall to it
const FRAME_MS = 1000 / RATE;

// Runs in the page before its own script: keeps every item that the page hands its live speaker
// (not an offline one), in window.plimSpeakerItems.
function recordSpeaker() {
    window.plimSpeakerItems = [];
    const Node = window.AudioWorkletNode;
    window.AudioWorkletNode = class extends Node {
        constructor(context, name, options) {
            super(context, name, options);
            if (context instanceof OfflineAudioContext) {
                return;
            }
            window.plimSpeakerItems.push(...options.processorOptions.items);
            const post = this.port.postMessage.bind(this.port);
            this.port.postMessage = (items) => {
                window.plimSpeakerItems.push(...items);
                post(items);
            };
        }
    };
}

async function waitForPlim(page) {
    for (;;) {
        const shown = await plimsShown(page);
        if (shown.length > 0) {
            return shown[0];
        }
        await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(resolve)));
    }
}

const scoreEvents = (page) =>
    page.evaluate(() => window.plimTrace.filter((event) => event.ev === 'score').length);

// Points at plims with `point(x, y)` until one scores; `release()` ends the pointing. Gives the
// score event.
async function scoreWith(page, point, release) {
    for (let attempt = 1; attempt <= TRIES; ++attempt) {
        const [x, y] = await waitForPlim(page);
        const before = await scoreEvents(page);
        const where = await pagePoint(page, x, y);
        await point(where.x, where.y);
        // The plim scores, or it hides before the pointer reached it: gone from the screen with
        // no score in the trace, which the worker hands over before it answers for the screen.
        const outcome = await page.waitForFunction(
            async (scores, px, py, plim) => {
                const scored = () =>
                    window.plimTrace.filter((event) => event.ev === 'score')[scores];
                const shown = (await window.plimScreen(px, py, 1, 1)).pixels;
                return scored() ?? (plim.every((value, c) => shown[c] === value) ? null : 'hidden');
            },
            { polling: 'raf' }, before, x, y, PLIM_RGB);
        await release();
        const result = await outcome.jsonValue();
        if (result !== 'hidden') {
            assert.ok(attempt < TRIES, `a plim scored only on try ${attempt} of ${TRIES}`);
            return result;
        }
        console.log(`try ${attempt} of ${TRIES}: the plim at (${x}, ${y}) hid before the ` +
                    'pointer reached it');
    }
    assert.fail(`no plim scored in ${TRIES} tries`);
}

const scoreLine = async (page) => (await canvasPixels(page)).subarray(4 * 640 * SCORE_LINE_TOP);

// The sweep's tones in the trace after the score event, and the tone items the page handed its
// speaker for them: [start frame, end frame, frequency].
async function sweepAfter(page, score) {
    const { index } = await waitForEvent(
        page, (event, i, s) => event.ev === 'score' && event.t === s.t && event.value === s.value,
        score);
    await page.waitForFunction(
        (from, count) => window.plimTrace.slice(from).filter((e) => e.ev === 'tone').length >= count,
        {}, index, SWEEP_TONES);
    const tones = (await page.evaluate((from) => window.plimTrace.slice(from), index))
        .filter((event) => event.ev === 'tone').slice(0, SWEEP_TONES);
    // The latest run of tone items with the sweep's frequencies.
    const handed = await page.waitForFunction((frequencies) => {
        const items = window.plimSpeakerItems.filter((item) => item[0] === 'tone');
        for (let i = items.length - frequencies.length; i >= 0; --i) {
            if (frequencies.every((f, k) => items[i + k][3] === f)) {
                return items.slice(i, i + frequencies.length).map((item) => item.slice(1));
            }
        }
        return null;
    }, {}, tones.map((tone) => tone.f));
    return { tones, handed: await handed.jsonValue() };
}

function checkHanded({ tones, handed }) {
    assert.equal(tones.length, SWEEP_TONES);
    assert.deepEqual(handed.map(([, , f]) => f), tones.map((tone) => tone.f));
    const [first] = handed[0];
    tones.forEach((tone, k) => {
        const [start, end] = handed[k];
        assert.ok(Number.isInteger(start) && Number.isInteger(end), `tone ${k} in whole frames`);
        // At the program's spacing on the timeline, each with its length, to the frame.
        const at = (tone.t - tones[0].t) * RATE;
        assert.ok(Math.abs(start - first - at) <= 1, `tone ${k} at frame ${start - first}, not ${at}`);
        assert.ok(Math.abs(end - start - tone.len * RATE) <= 1,
                  `tone ${k} lasts ${end - start} frames, not ${tone.len * RATE}`);
        if (k > 0 && Math.abs(tones[k - 1].t + tones[k - 1].len - tone.t) < 1e-9) {
            assert.equal(start, handed[k - 1][1], `tone ${k} follows tone ${k - 1} without a gap`);
        }
    });
}

// Where the sound crosses zero, between samples.
function zeroCrossings(samples, from, to) {
    const crossings = [];
    for (let n = Math.max(from, 0); n < Math.min(to, samples.length - 1); ++n) {
        const [a, b] = [samples[n], samples[n + 1]];
        if ((a < 0) !== (b < 0)) {
            crossings.push(n + a / (a - b));
        }
    }
    return crossings;
}

// Least squares [intercept, slope] of y over x through the points [x, y].
function fitLine(points) {
    const count = points.length;
    const meanX = points.reduce((sum, [x]) => sum + x, 0) / count;
    const meanY = points.reduce((sum, [, y]) => sum + y, 0) / count;
    const sxx = points.reduce((sum, [x]) => sum + (x - meanX) ** 2, 0);
    const slope = points.reduce((sum, [x, y]) => sum + (x - meanX) * (y - meanY), 0) / sxx;
    return [meanY - slope * meanX, slope];
}

// Renders the handed tones with the page's own speaker in an OfflineAudioContext at 48 kHz, and
// measures it: the sound is up once, for the tones' whole length; inside, each tone's frequency
// is the slope of its zero crossings, and where it gives way to the next is where the lines
// through the two tones' crossings meet (the phase runs on from tone to tone).
async function renderAndMeasure(page, handed) {
    const lead = 480;  // frames of the audio clock before the timeline's frame 0
    const first = handed[0][0];
    const total = handed[handed.length - 1][1] - first;
    const samples = await page.evaluate(async (list, rate, origin, frames) => {
        const audio = new OfflineAudioContext(1, frames, rate);
        // The timeline starts at 0 of performance.now(), where the context's clock is at origin.
        await window.plimMakeSpeaker(audio, [['start', 0], ['clock', origin / rate], ...list]);
        return Array.from((await audio.startRendering()).getChannelData(0));
    }, handed.map(([start, end, f]) => ['tone', start - first, end - first, f]), RATE, lead,
    lead + PLAYBACK_DELAY_FRAMES + total + RATE / 10);
    const peak = Math.max(...samples.map(Math.abs));
    assert.ok(peak > 0.1, `the rendering is all but silent (peak ${peak})`);
    // Up: at least half the square's height, bridging the wave's own edges.
    const loud = samples.map((value) => Math.abs(value) >= peak / 2);
    const stretches = [];
    loud.forEach((up, n) => {
        if (!up) {
            return;
        }
        const last = stretches[stretches.length - 1];
        if (last && n - last[1] <= 8) {
            last[1] = n;
        } else {
            stretches.push([n, n]);
        }
    });
    assert.equal(stretches.length, 1, `the sound is up ${stretches.length} times`);
    // Half the height is reached halfway through the ramp.
    const begin = stretches[0][0] - RAMP_FRAMES / 2;
    const end = stretches[0][1] - RAMP_FRAMES / 2;
    const expected = lead + PLAYBACK_DELAY_FRAMES + WAVE_LATENCY_FRAMES;
    assert.ok(Math.abs(begin - expected) <= RAMP_FRAMES / 2,
              `the sound begins at frame ${begin}, not ${expected}`);
    assert.ok(Math.abs(end - begin - total) <= RATE / 1000,
              `the sound lasts ${(end - begin) * FRAME_MS} ms, not ${total * FRAME_MS} ms`);
    const crossings = zeroCrossings(samples, Math.floor(begin), Math.ceil(end) + 1);
    const margin = 72;
    const lines = handed.map(([start, stop], k) => {
        const from = begin + start - first + (k === 0 ? RAMP_FRAMES : 0) + margin;
        const to = begin + stop - first - margin;
        return fitLine(crossings.map((x, i) => [x, i]).filter(([x]) => from <= x && x <= to));
    });
    const joins = [begin];
    for (let k = 1; k < lines.length; ++k) {
        const [a, b] = [lines[k - 1], lines[k]];
        joins.push((b[0] - a[0]) / (a[1] - b[1]));
    }
    joins.push(end);
    handed.forEach(([start, stop, f], k) => {
        const measured = lines[k][1] * RATE / 2;
        assert.ok(Math.abs(measured / f - 1) < 0.01, `tone ${k}: ${measured.toFixed(1)} Hz, not ${f} Hz`);
        const length = joins[k + 1] - joins[k];
        assert.ok(Math.abs(length - (stop - start)) <= RATE / 1000,
                  `tone ${k} (${f} Hz) lasts ${(length * FRAME_MS).toFixed(2)} ms, not ` +
                  `${((stop - start) * FRAME_MS).toFixed(2)} ms`);
    });
}

test('a mouse move and a touch onto a plim each score, with the sweep on the speaker', async (t) => {
    await withBrowser({}, async (browser, server) => {
        const page = await openPage(browser, server, 'clock=12:00:00.00&start=now', {
            before: recordSpeaker,
            viewport: { width: 1300, height: 1000, deviceScaleFactor: 1, hasTouch: true },
        });
        const protocol = await page.createCDPSession();
        const ways = [
            { name: 'the mouse',
              point: (x, y) => page.mouse.move(x, y),
              // Off the holes, so that no later plim meets the resting pointer.
              release: async () => {
                  const corner = await pagePoint(page, 4, 4);
                  await page.mouse.move(corner.x, corner.y);
              } },
            { name: 'a finger',
              point: (x, y) => protocol.send('Input.dispatchTouchEvent',
                                             { type: 'touchStart', touchPoints: [{ x, y }] }),
              release: () => protocol.send('Input.dispatchTouchEvent',
                                           { type: 'touchEnd', touchPoints: [] }) },
        ];
        let lastScore = 0;
        for (const way of ways) {
            await t.test(way.name, async () => {
                const before = await scoreLine(page);
                const score = await scoreWith(page, way.point, way.release);
                assert.ok(score.value > lastScore, `the score went from ${lastScore} to ${score.value}`);
                lastScore = score.value;
                await page.waitForFunction(
                    async (top, old) => {
                        const now = (await window.plimScreen(0, top, 640, 480 - top)).pixels;
                        const was = Uint8Array.from(atob(old), (c) => c.charCodeAt(0));
                        return now.some((value, i) => value !== was[i]);
                    },
                    {}, SCORE_LINE_TOP, Buffer.from(before).toString('base64'));
                const sweep = await sweepAfter(page, score);
                checkHanded(sweep);
                await renderAndMeasure(page, sweep.handed);
            });
        }
        assert.deepEqual(page.errors, []);
    });
});
