// What the page says instead of a blank canvas when the browser has no WebAssembly or when the
// site cannot give the game's pictures; and, when the game asked for cannot be played (a replay
// to watch missing or not one, a day the calendar lacks, a dropped file that is no replay), what
// the title card says of it, which still offers to play.

import assert from 'node:assert/strict';
import { test } from 'node:test';

import { openPage, withBrowser } from './harness.mjs';

const CASES = [
    { name: 'a browser without WebAssembly',
      before: () => {
          delete window.WebAssembly;
      },
      says: /WebAssembly/ },
    { name: 'a site without the grid picture', missing: ['GRID4.PCX'], says: /pictures/ },
    { name: 'a site without the plim picture', missing: ['HAPPY.PCX'], says: /pictures.*HAPPY\.PCX/ },
];

const NO_REPLAY = 'clock 10:00:00.00\nplayed yesterday\n';

const ASKED = [
    { name: 'a replay that is not there', query: 'watch=gone.plim&start=now',
      says: /replay could not be loaded.*gone\.plim.*404/ },
    { name: 'a replay that is not one', query: 'watch=bad.plim&start=now',
      extra: { '/bad.plim': NO_REPLAY }, says: /script line 2/ },
    { name: 'a day the calendar lacks', query: 'daily=2027-02-30&start=now',
      says: /daily=2027-02-30/ },
    { name: 'a dropped file that is no replay', drop: NO_REPLAY, says: /script line 2/ },
];

test('the page says what is missing', async (t) => {
    for (const { name, before, missing = [], query = 'start=now', extra = {}, says } of CASES) {
        await t.test(name, async () => {
            await withBrowser({ missing, extra }, async (browser, server) => {
                const page = await openPage(browser, server, query, { before });
                // A replay that is not one is found out once the program runs.
                await page.waitForFunction(
                    () => !['ready', 'running'].includes(document.documentElement.dataset.plim));
                const shown = await page.evaluate(() => {
                    const visible = (id) => {
                        const element = document.getElementById(id);
                        const box = element.getBoundingClientRect();
                        return !element.hidden && box.width > 0 && box.height > 0;
                    };
                    return { state: document.documentElement.dataset.plim,
                             text: document.getElementById('message').textContent,
                             message: visible('message'), picture: visible('screen') };
                });
                assert.equal(shown.state, 'message');
                assert.match(shown.text, says);
                assert.ok(shown.message, 'the message is not shown');
                assert.ok(!shown.picture, 'the blank picture is shown beside the message');
            });
        });
    }
});

test('the title card says what was wrong with the game asked for, and plays', async (t) => {
    for (const { name, query = '', extra = {}, drop, says } of ASKED) {
        await t.test(name, async () => {
            await withBrowser({ extra }, async (browser, server) => {
                const page = await openPage(browser, server, query);
                if (drop) {
                    await page.waitForFunction(() => document.documentElement.dataset.plim === 'ready');
                    await page.evaluate((text) => {
                        const dropped = new DataTransfer();
                        dropped.items.add(new File([text], 'bad.plim'));
                        document.getElementById('screen').dispatchEvent(new DragEvent('drop',
                            { dataTransfer: dropped, bubbles: true, cancelable: true }));
                    }, drop);
                }
                // The page loads again at its own address, its title card with the note.
                await page.waitForFunction(() => window.location.search === '' &&
                    document.documentElement.dataset.plim === 'ready' &&
                    !document.getElementById('title-note').hidden);
                const shown = await page.evaluate(() => {
                    const visible = (id) => {
                        const box = document.getElementById(id).getBoundingClientRect();
                        return box.width > 0 && box.height > 0;
                    };
                    return { text: document.getElementById('title-note').textContent,
                             note: visible('title-note'), play: visible('play'),
                             picture: visible('screen'), message: visible('message') };
                });
                assert.match(shown.text, says);
                assert.deepEqual([shown.note, shown.play, shown.picture, shown.message],
                                 [true, true, true, false]);
                // Play plays a game of the player's own.
                await page.click('#play');
                await page.waitForFunction(() => window.plimTrace.some((e) => e.ev === 'seed'));
                assert.equal(await page.evaluate(() => document.documentElement.dataset.plim),
                             'running');
                assert.deepEqual(page.errors, []);
            });
        });
    }
});
