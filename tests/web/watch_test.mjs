// A replay watched in the page, from watch=URL and dropped onto the title card: the page plays
// the recording from its start, as the native program plays it, with the replay's note over the
// picture. Each follows the game to the start of its play, some 10 s.

import assert from 'node:assert/strict';
import { test } from 'node:test';

import { canvasPixels, native, nativeTrace, noted, openPage, waitForEvent, withBrowser }
    from './harness.mjs';

// A game of the simulated player as a replay file, with the time it was played.
function aReplay() {
    const { written } = native(['--autoplay', '--autoplay-seed', '3', '--record', 'game.plim'],
                               { outputs: ['game.plim'] });
    const [clock, ...inputs] = written['game.plim'].toString('utf8').split('\n');
    return [clock, 'played 2026-12-21 14:05', ...inputs].join('\n');
}

// The page's trace to the start of play is the native one of the replay's.
async function playsAsNatively(page, replay) {
    const expected = nativeTrace(['--script', 'game.plim'], { 'game.plim': replay });
    const { index } = await waitForEvent(page, (event) => event.ev === 'phase' &&
                                                          event.name === 'play');
    const seen = await page.evaluate(() => window.plimTrace);
    assert.deepEqual(seen.slice(0, index + 1), expected.slice(0, index + 1));
    assert.ok(noted(await canvasPixels(page)), 'the replay\'s note is over the picture');
    assert.deepEqual(page.errors, []);
}

test('a replay named by watch= plays as natively', async () => {
    const replay = aReplay();
    await withBrowser({ extra: { '/game.plim': replay } }, async (browser, server) => {
        const page = await openPage(browser, server, 'watch=game.plim&start=now');
        await playsAsNatively(page, replay);
    });
});

test('a replay dropped onto the title card plays as natively', async () => {
    const replay = aReplay();
    await withBrowser({}, async (browser, server) => {
        const page = await openPage(browser, server);
        await page.waitForFunction(() => document.documentElement.dataset.plim === 'ready');
        await page.evaluate((text) => {
            const dropped = new DataTransfer();
            dropped.items.add(new File([text], 'plim-2026-12-21-1405-540.plim'));
            document.getElementById('screen').dispatchEvent(
                new DragEvent('drop', { dataTransfer: dropped, bubbles: true, cancelable: true }));
        }, replay);
        await page.waitForFunction(() => document.documentElement.dataset.plim === 'running');
        await playsAsNatively(page, replay);
    });
});
