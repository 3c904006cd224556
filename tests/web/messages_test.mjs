// What the page says instead of a blank canvas when the browser has no WebAssembly, when the
// site cannot give the game's pictures, or when a replay to watch is missing or not one.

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
    { name: 'a replay that is not there', query: 'watch=gone.plim&start=now',
      says: /replay could not be loaded.*gone\.plim.*404/ },
    { name: 'a replay that is not one', query: 'watch=bad.plim&start=now',
      extra: { '/bad.plim': 'clock 10:00:00.00\nplayed yesterday\n' }, says: /script line 2/ },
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
