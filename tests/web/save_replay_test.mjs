// A whole game in the page (the simulated player's, ended with a key at its final wait) offers
// "Save replay"; the file it downloads, named plim-YYYY-MM-DD-HHMM-SCORE.plim, replays natively
// with --headless --script to the page's own trace and score, and says that it was played on the
// fast clock that the page plays it on, a game of some 105 s in some 13 s.

import assert from 'node:assert/strict';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { test } from 'node:test';

import {
    FAST_WALL_SPEED, nativeTrace, openPage, waitForEvent, withBrowser,
} from './harness.mjs';

test('the replay the page saves plays natively to the page\'s trace', async () => {
    const downloads = mkdtempSync(join(tmpdir(), 'plim-downloads-'));
    try {
        await withBrowser({}, async (browser, server) => {
            const page = await openPage(browser, server, 'autoplay=7&start=now', { fast: true });
            const client = await page.createCDPSession();
            await client.send('Browser.setDownloadBehavior',
                              { behavior: 'allow', downloadPath: downloads, eventsEnabled: true });
            await waitForEvent(page, (event) => event.ev === 'phase' && event.name === 'wait');
            const saveButton = await page.$('#save-replay');
            assert.ok(await saveButton.evaluate((button) => button.hidden),
                      'Save replay is offered before the game has ended');
            await page.keyboard.press('Enter');
            await waitForEvent(page, (event) => event.ev === 'exit');
            await page.waitForSelector('#save-replay:not([hidden])');
            const seen = await page.evaluate(() => window.plimTrace);

            const finished = new Promise((resolve) => {
                client.on('Browser.downloadProgress', (progress) => {
                    if (progress.state === 'completed' || progress.state === 'canceled') {
                        resolve(progress.state);
                    }
                });
            });
            const named = new Promise((resolve) => {
                client.on('Browser.downloadWillBegin', (begin) => resolve(begin.suggestedFilename));
            });
            await saveButton.click();
            const name = await named;
            assert.equal(await finished, 'completed');

            const score = seen.filter((event) => event.ev === 'score').at(-1).value;
            assert.ok(score > 0, 'the simulated player scored');
            assert.match(name, new RegExp(`^plim-\\d{4}-\\d{2}-\\d{2}-\\d{4}-${score}\\.plim$`));
            const recording = readFileSync(join(downloads, name), 'utf8');
            assert.match(recording, /^clock \d\d:\d\d:\d\d\.\d\d\nplayed \d{4}-\d\d-\d\d \d\d:\d\d\n/);
            assert.equal(recording.split('\n')[2], `wall-speed ${FAST_WALL_SPEED}`);
            const played = recording.split('\n')[1].slice('played '.length);
            assert.equal(name, `plim-${played.slice(0, 10)}-${played.slice(11).replace(':', '')}` +
                               `-${score}.plim`);
            const replayed = nativeTrace(['--script', 'replay.plim'], { 'replay.plim': recording });
            assert.deepEqual(replayed, seen);
            assert.deepEqual(page.errors, []);
        });
    } finally {
        rmSync(downloads, { recursive: true, force: true });
    }
});
