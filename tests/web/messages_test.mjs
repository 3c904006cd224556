// What the page says instead of a blank canvas when the browser has no WebAssembly, or when the
// site cannot give the game's pictures.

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

test('the page says what is missing', async (t) => {
    for (const { name, before, missing = [], says } of CASES) {
        await t.test(name, async () => {
            await withBrowser({ missing }, async (browser, server) => {
                const page = await openPage(browser, server, 'start=now', { before });
                await page.waitForFunction(() => document.documentElement.dataset.plim !== 'ready');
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
