// The player's pointer in the page: a mouse move and then a touch (through the DevTools
// protocol) onto a plim found in the canvas's pixels each score; the score line changes, and
// the sweep's tones are scheduled in WebAudio at their frequencies and lengths, which an
// OfflineAudioContext rendering of the same tone list shows.

import assert from 'node:assert/strict';
import { test } from 'node:test';

import {
    PLIM_RGB, canvasPixels, openPage, pagePoint, testPoints, waitForEvent, withBrowser,
} from './harness.mjs';

const SWEEP_TONES = 17;
// A plim shows for a while only: a busy machine may let one go before the pointer is there.
const ATTEMPTS = 8;
const SCORE_LINE_TOP = 430;  // the score line lies below the holes
const RENDER_RATE = 48000;

// Runs in the page before its own script: keeps every value that the page's live speaker
// schedules, the oscillator's frequency and the tone level alike, as { kind, value, time }.
function recordSchedule() {
    window.plimScheduled = [];
    const kinds = new WeakMap();
    const live = (context) => !(context instanceof OfflineAudioContext);
    const createOscillator = BaseAudioContext.prototype.createOscillator;
    BaseAudioContext.prototype.createOscillator = function (...args) {
        const oscillator = createOscillator.apply(this, args);
        if (live(this)) {
            kinds.set(oscillator.frequency, 'frequency');
        }
        return oscillator;
    };
    const createGain = BaseAudioContext.prototype.createGain;
    BaseAudioContext.prototype.createGain = function (...args) {
        const gain = createGain.apply(this, args);
        if (live(this)) {
            kinds.set(gain.gain, 'level');
        }
        return gain;
    };
    const setValueAtTime = AudioParam.prototype.setValueAtTime;
    AudioParam.prototype.setValueAtTime = function (value, time) {
        const kind = kinds.get(this);
        if (kind) {
            window.plimScheduled.push({ kind, value, time });
        }
        return setValueAtTime.call(this, value, time);
    };
}

// The holes (their test points) that show a plim in the canvas now.
async function plimsShown(page) {
    const pixels = await canvasPixels(page);
    return testPoints().filter(([x, y]) => {
        const at = 4 * (y * 640 + x);
        return PLIM_RGB.every((value, c) => pixels[at + c] === value);
    });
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
    for (let attempt = 0; attempt < ATTEMPTS; ++attempt) {
        const [x, y] = await waitForPlim(page);
        const before = await scoreEvents(page);
        const where = await pagePoint(page, x, y);
        await point(where.x, where.y);
        // The plim scores, or it hides before the pointer reached it.
        const outcome = await page.waitForFunction(
            async (scores, px, py, plim) => {
                const trace = window.plimTrace.filter((event) => event.ev === 'score');
                if (trace.length > scores) {
                    return trace[scores];
                }
                const data = (await window.plimScreen(px, py, 1, 1)).pixels;
                return plim.every((value, c) => data[c] === value) ? null : 'hidden';
            },
            { polling: 'raf' }, before, x, y, PLIM_RGB);
        await release();
        const result = await outcome.jsonValue();
        if (result !== 'hidden') {
            return result;
        }
    }
    assert.fail(`no plim scored in ${ATTEMPTS} tries`);
}

const scoreLine = async (page) => (await canvasPixels(page)).subarray(4 * 640 * SCORE_LINE_TOP);

// The sweep's tones in the trace after the score event, and what the page scheduled for them.
async function sweepAfter(page, score) {
    const { index } = await waitForEvent(
        page, (event, i, s) => event.ev === 'score' && event.t === s.t && event.value === s.value,
        score);
    await page.waitForFunction(
        (from, count) => window.plimTrace.slice(from).filter((e) => e.ev === 'tone').length >= count,
        {}, index, SWEEP_TONES);
    const tones = (await page.evaluate((from) => window.plimTrace.slice(from), index))
        .filter((event) => event.ev === 'tone').slice(0, SWEEP_TONES);
    // What the page scheduled: the run of frequencies that is the sweep's, and the level's
    // changes from its first tone on.
    const wanted = tones.map((tone) => tone.f);
    const schedule = await page.waitForFunction((frequencies) => {
        const scheduled = window.plimScheduled;
        const set = scheduled.filter((entry) => entry.kind === 'frequency');
        for (let i = set.length - frequencies.length; i >= 0; --i) {
            if (frequencies.every((f, k) => set[i + k].value === f)) {
                const first = scheduled.indexOf(set[i]);
                const last = scheduled.indexOf(set[i + frequencies.length - 1]);
                // The last tone's end is scheduled with it.
                if (scheduled.length > last + 2) {
                    return { tones: set.slice(i, i + frequencies.length),
                             levels: scheduled.slice(first, last + 3)
                                 .filter((entry) => entry.kind === 'level') };
                }
            }
        }
        return null;
    }, {}, wanted);
    return { tones, scheduled: await schedule.jsonValue() };
}

function checkSchedule({ tones, scheduled }) {
    assert.equal(tones.length, SWEEP_TONES);
    assert.deepEqual(scheduled.tones.map((entry) => entry.value), tones.map((tone) => tone.f));
    const start = scheduled.tones[0].time;
    tones.forEach((tone, k) => {
        // At the program's spacing on the audio clock, each with its length.
        const at = scheduled.tones[k].time - start;
        assert.ok(Math.abs(at - (tone.t - tones[0].t)) < 1e-6, `tone ${k} at ${at}`);
        const on = scheduled.levels.find((entry) => entry.value === 1 &&
                                                   entry.time === scheduled.tones[k].time);
        assert.ok(on, `tone ${k} is sounded`);
        const off = scheduled.levels.filter((entry) => entry.value === 0 &&
            Math.abs(entry.time - scheduled.tones[k].time - tone.len) < 1e-6);
        assert.equal(off.length, 1, `tone ${k} ends after its length`);
    });
}

// Renders the tone list with the page's own speaker in an OfflineAudioContext, and measures it:
// where the sound begins and ends, and each tone's frequency from its zero crossings.
async function renderAndMeasure(page, tones) {
    const lead = 0.01;
    const samples = await page.evaluate(async (list, rate, leadIn) => {
        const last = list[list.length - 1];
        const seconds = leadIn + (last.t - list[0].t) + last.len + 0.02;
        const audio = new OfflineAudioContext(1, Math.ceil(seconds * rate), rate);
        const speaker = window.plimMakeSpeaker(audio);
        for (const tone of list) {
            speaker.toneAt(leadIn + tone.t - list[0].t, tone.len, tone.f);
        }
        const rendered = (await audio.startRendering()).getChannelData(0);
        return Array.from(rendered);
    }, tones, RENDER_RATE, lead);
    const peak = Math.max(...samples.map(Math.abs));
    assert.ok(peak > 0.01, 'the rendering is silent');
    const loud = samples.map((value) => Math.abs(value) > peak / 4);
    const begin = loud.indexOf(true) / RENDER_RATE;
    const end = (loud.lastIndexOf(true) + 1) / RENDER_RATE;
    const total = tones[tones.length - 1].t - tones[0].t + tones[tones.length - 1].len;
    const sample = 1 / RENDER_RATE;
    assert.ok(Math.abs(begin - lead) <= 2 * sample, `the sound begins at ${begin}`);
    // The square wave's last half period may end quiet.
    const lastHalfPeriod = 0.5 / tones[tones.length - 1].f;
    assert.ok(end <= lead + total + 2 * sample && end >= lead + total - lastHalfPeriod - 2 * sample,
              `the sound ends at ${end}, not ${lead + total}`);
    // Rising zero crossings, between samples.
    const crossings = [];
    for (let i = 1; i < samples.length; ++i) {
        if (samples[i - 1] < 0 && samples[i] >= 0) {
            crossings.push((i - 1 + -samples[i - 1] / (samples[i] - samples[i - 1])) / RENDER_RATE);
        }
    }
    tones.forEach((tone, k) => {
        const from = lead + tone.t - tones[0].t;
        const inside = crossings.filter((at) => at > from && at < from + tone.len);
        assert.ok(inside.length >= 3, `tone ${k} (${tone.f} Hz) shows ${inside.length} periods`);
        const measured = (inside.length - 1) / (inside[inside.length - 1] - inside[0]);
        assert.ok(Math.abs(measured / tone.f - 1) < 0.02,
                  `tone ${k}: ${measured.toFixed(1)} Hz, not ${tone.f} Hz`);
    });
}

test('a mouse move and a touch onto a plim each score, with the sweep in WebAudio', async (t) => {
    await withBrowser({}, async (browser, server) => {
        const page = await openPage(browser, server, 'clock=12:00:00.00&start=now', {
            before: recordSchedule,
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
                checkSchedule(sweep);
                await renderAndMeasure(page, sweep.tones);
            });
        }
        assert.deepEqual(page.errors, []);
    });
});
