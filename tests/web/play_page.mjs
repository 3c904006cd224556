// Plays the page's opening aloud, for the test that holds its sound against the window's
// (tests/e2e/hosts_sound_test.py): the page at clock=CLOCK&start=now in a Chromium of its own
// that plays to the sound server of its environment (PULSE_SERVER), followed by its trace until
// emulated time has gone AFTER seconds past the opening's last tone; then the trace goes to TRACE
// as JSON Lines.
//
// node play_page.mjs CLOCK AFTER TRACE   (with the environment of the browser tests)

import { writeFileSync } from 'node:fs';

import { openPage, trace, waitForEvent, withBrowser } from './harness.mjs';

const [clock, after, tracePath] = process.argv.slice(2);

await withBrowser({}, async (browser, server) => {
    const page = await openPage(browser, server, `clock=${clock}&start=now`);
    const play = await waitForEvent(page, (event) => event.ev === 'phase' && event.name === 'play');
    const end = (await trace(page)).slice(0, play.index)
        .filter((event) => event.ev === 'tone')
        .reduce((latest, tone) => Math.max(latest, tone.t + tone.len), 0);
    await waitForEvent(page, (event, i, until) => event.t >= until, end + Number(after));
    const events = await trace(page);
    writeFileSync(tracePath, events.map((event) => JSON.stringify(event) + '\n').join(''));
    if (page.errors.length > 0) {
        throw new Error(`the page failed: ${page.errors.join('; ')}`);
    }
}, { audible: true });
