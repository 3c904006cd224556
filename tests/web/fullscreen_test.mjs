// Alt+Enter (of either Enter key) and F11 switch the page to the full screen and back, as they
// switch the window, and the program never sees them: its trace holds no key for them, though a
// plain Enter after them is there.

import assert from 'node:assert/strict';
import { test } from 'node:test';

import { openPage, trace, waitForEvent, withBrowser } from './harness.mjs';

// Each full-screen key with the modifier held for it.
const KEYS = [
    { name: 'Alt+Enter', held: 'Alt', key: 'Enter' },
    { name: 'Alt+keypad Enter', held: 'Alt', key: 'NumpadEnter' },
    { name: 'F11', key: 'F11' },
];

async function press(page, { held, key }) {
    if (held) {
        await page.keyboard.down(held);
    }
    await page.keyboard.press(key);
    if (held) {
        await page.keyboard.up(held);
    }
}

async function waitForFullscreen(page, wanted, what) {
    try {
        await page.waitForFunction(
            (full) => (document.fullscreenElement === document.getElementById('stage')) === full,
            {}, wanted);
    } catch (error) {
        throw new Error(`${what} did not ${wanted ? 'enter' : 'leave'} the full screen`,
                        { cause: error });
    }
}

test('Alt+Enter and F11 switch the full screen and back, unseen by the game', async () => {
    await withBrowser({}, async (browser, server) => {
        const page = await openPage(browser, server, 'clock=12:00:00.00&start=now');
        await waitForEvent(page, (event) => event.ev === 'seed');
        for (const fullscreenKey of KEYS) {
            await press(page, fullscreenKey);
            await waitForFullscreen(page, true, fullscreenKey.name);
            await press(page, fullscreenKey);
            await waitForFullscreen(page, false, fullscreenKey.name);
        }
        await page.keyboard.press('Enter');
        await waitForEvent(page, (event) => event.ev === 'key' && event.name === 'enter');
        const keys = (await trace(page)).filter((event) => event.ev === 'key')
            .map((event) => event.name);
        // Alt itself is a modifier that the machine takes, as in the window.
        assert.deepEqual(keys, ['alt', 'alt', 'alt', 'alt', 'enter']);
        assert.deepEqual(page.errors, []);
    });
});
