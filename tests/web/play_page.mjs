// Plays the page's opening aloud, for the test that holds its sound against the window's
// (tests/e2e/hosts_sound_test.py): the page at clock=CLOCK, fresh in a Chromium of its own that
// plays to the sound server of its environment (PULSE_SERVER), started as START says (click: by a
// click on its play button once it is ready, as a player starts it; now: with start=now), followed
// by its trace until emulated time has gone AFTER seconds past the opening's last tone and by its
// audio context until that tone has come out of it (however far the browser's sound trails the
// page); then the trace goes to TRACE as JSON Lines.
//
// node play_page.mjs CLOCK AFTER TRACE START   (with the environment of the browser tests)

import { writeFileSync } from 'node:fs';

import { openPage, trace, waitForEvent, waitForState, withBrowser } from './harness.mjs';

const [clock, after, tracePath, start] = process.argv.slice(2);
if (start !== 'click' && start !== 'now') {
    throw new Error(`START is click or now, not ${start}`);
}
const RATE = 48000;
// The speaker plays its timeline this far behind the audio clock (hosts/sound/audio_format.h),
// and a tone's fall to silence takes a millisecond more.
const PLAYBACK_DELAY_FRAMES = 1440;
const RAMP_FRAMES = 48;

// Runs in the page before its own script: keeps its audio context in window.plimAudio and where
// the speaker's timeline starts on its clock in window.plimTimelineStart.
function watchSpeaker() {
    window.plimAudio = null;
    window.plimTimelineStart = null;
    const Context = window.AudioContext;
    window.AudioContext = class extends Context {
        constructor(...options) {
            super(...options);
            window.plimAudio = this;
        }
    };
    const Node = window.AudioWorkletNode;
    // As the speaker sets the one against the other, to within its slack.
    let start = null;
    let ahead = null;
    const keep = (items) => {
        for (const [what, value] of items) {
            start = what === 'start' ? value : start;
            ahead = what === 'clock' ? value : ahead;
        }
        if (start !== null && ahead !== null) {
            window.plimTimelineStart = Math.round((ahead + start / 1000) * 48000);
        }
    };
    window.AudioWorkletNode = class extends Node {
        constructor(context, name, options) {
            super(context, name, options);
            keep(options.processorOptions.items);
            const post = this.port.postMessage.bind(this.port);
            this.port.postMessage = (items) => {
                keep(items);
                post(items);
            };
        }
    };
}

await withBrowser({}, async (browser, server) => {
    const page = await openPage(browser, server,
                                `clock=${clock}` + (start === 'now' ? '&start=now' : ''),
                                { before: watchSpeaker });
    if (start === 'click') {
        await waitForState(page, 'ready');
        await page.click('#play');
    }
    const play = await waitForEvent(page, (event) => event.ev === 'phase' && event.name === 'play');
    const end = (await trace(page)).slice(0, play.index)
        .filter((event) => event.ev === 'tone')
        .reduce((latest, tone) => Math.max(latest, tone.t + tone.len), 0);
    await waitForEvent(page, (event, i, until) => event.t >= until, end + Number(after));
    const traced = Date.now();
    // The opening's end out of the audio context, by its own account of what it plays now.
    await page.waitForFunction(
        (endFrame, rate) => window.plimTimelineStart !== null &&
            window.plimAudio.getOutputTimestamp().contextTime * rate >=
                window.plimTimelineStart + endFrame,
        { polling: 10 }, Math.round(end * RATE) + PLAYBACK_DELAY_FRAMES + RAMP_FRAMES, RATE);
    console.log(`the page's opening came out of its audio context ${Date.now() - traced} ms ` +
                `after the trace had gone ${after} s past it`);
    const events = await trace(page);
    writeFileSync(tracePath, events.map((event) => JSON.stringify(event) + '\n').join(''));
    if (page.errors.length > 0) {
        throw new Error(`the page failed: ${page.errors.join('; ')}`);
    }
}, { audible: true });
