// The tab's title from the title card on, before any game starts: the game's name with the best
// kept, of the day that the address asks for when it asks for one, by the program's own rule.

import assert from 'node:assert/strict';
import { test } from 'node:test';

import { openPage, waitForState, withBrowser } from './harness.mjs';

const CASES = [
    { name: 'nothing kept', kept: {}, title: 'Zapt the Plim' },
    { name: 'a best kept', kept: { 'plim-best-score': '980' }, title: 'Zapt the Plim, best 980' },
    { name: 'a 0 kept, which is no best', kept: { 'plim-best-score': '0' },
      title: 'Zapt the Plim' },
    { name: 'a day\'s best', query: 'daily=2026-12-21',
      kept: { 'plim-best-score': '980', 'plim-best-score-2026-12-21': '540' },
      title: 'Zapt the Plim, 21 December 2026, best 540' },
    { name: 'a day with none kept', query: 'daily=2026-12-22',
      kept: { 'plim-best-score': '980', 'plim-best-score-2026-12-21': '540' },
      title: 'Zapt the Plim, 22 December 2026' },
];

test('the tab names the best kept from the title card on', async (t) => {
    await withBrowser({}, async (browser, server) => {
        for (const { name, query = '', kept, title } of CASES) {
            await t.test(name, async () => {
                const page = await openPage(browser, server, query, {
                    before: `window.localStorage.clear();
                             for (const [key, value] of Object.entries(${JSON.stringify(kept)})) {
                                 window.localStorage.setItem(key, value);
                             }`,
                });
                await waitForState(page, 'ready');
                assert.equal(await page.title(), title);
                assert.deepEqual(page.errors, []);
                await page.close();
            });
        }
    });
});
