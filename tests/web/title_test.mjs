// The title board in the page against the native headless screenshot of the same emulated
// moment, pixel-exact through the scale: a recording with a fixed clock and no input makes the
// moment exact, and the canvas is shown at whole device pixels (scale=whole), each screen pixel a
// block.

import assert from 'node:assert/strict';
import { writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { test } from 'node:test';

import {
    HEIGHT, WIDTH, artifacts, decodePng, native, nativeTrace, openPage, withBrowser,
} from './harness.mjs';

const RECORDING = 'clock 12:00:00.00\n';
// The opening spells the title a letter a tone, eleven of them; the next tone ends the board.
const TITLE_LETTERS = 11;

// The moment after the board is whole and before it changes again, from the native trace.
function titleMoment() {
    const tones = nativeTrace(['--script', 'title.script'], { 'title.script': RECORDING })
        .filter((event) => event.ev === 'tone');
    const last = tones[TITLE_LETTERS - 1];
    const next = tones[TITLE_LETTERS];
    return { at: ((last.t + last.len + next.t) / 2).toFixed(3), until: next.t };
}

function nativeBoard(at) {
    const { written } = native(['--script', 'title.script', '--shot', `${at}=title.png`],
                               { files: { 'title.script': RECORDING }, outputs: ['title.png'] });
    return decodePng(written['title.png']);
}

// Screens of different sizes and device pixel ratios, each with the scale it must show beside the
// page's buttons.
const SCREENS = [
    { name: 'a desktop at scale 2', viewport: { width: 1400, height: 1000, deviceScaleFactor: 1 },
      scale: 2, keep: 'page.png' },  // the page as the README shows it
    { name: 'a small window at scale 1', viewport: { width: 900, height: 500, deviceScaleFactor: 1 },
      scale: 1 },
    { name: 'a screen of 1.5 device pixels a pixel at scale 2',
      viewport: { width: 1000, height: 800, deviceScaleFactor: 1.5 }, scale: 2 },
];

test('the title board is the native screenshot of the same moment, block for block', async (t) => {
    const moment = titleMoment();
    const board = nativeBoard(moment.at);
    assert.equal(board.width, WIDTH);
    const recording = { '/title.script': RECORDING };
    await withBrowser({ extra: recording }, async (browser, server) => {
        for (const screen of SCREENS) {
            await t.test(screen.name, async () => {
                const page = await openPage(browser, server, 'script=title.script&start=now&scale=whole',
                                            { viewport: screen.viewport });
                // The canvas's own pixels first: the page has drawn the board whole, and the
                // board has not yet changed again.
                const seen = await page.waitForFunction(
                    async (expected, until) => {
                        const data = (await window.plimScreen(0, 0, 640, 480)).pixels;
                        const want = Uint8Array.from(atob(expected), (c) => c.charCodeAt(0));
                        let same = true;
                        for (let i = 0; i < want.length && same; ++i) {
                            same = data[i] === want[i];
                        }
                        if (same) {
                            return 'board';
                        }
                        return window.plimTrace.some((event) => event.t >= until) ? 'gone' : null;
                    },
                    { polling: 'raf' }, board.rgba.toString('base64'), moment.until);
                assert.equal(await seen.jsonValue(), 'board',
                             'the canvas never showed the native board before it changed');

                const box = await page.evaluate(() => {
                    const r = document.getElementById('screen').getBoundingClientRect();
                    return { x: r.left, y: r.top, width: r.width, height: r.height };
                });
                const ratio = screen.viewport.deviceScaleFactor;
                assert.equal(Math.round(box.width * ratio), WIDTH * screen.scale);
                assert.equal(Math.round(box.height * ratio), HEIGHT * screen.scale);
                // The whole page in device pixels, the picture cut out of it.
                const pageBytes = Buffer.from(await page.screenshot());
                const pageShot = decodePng(pageBytes);
                assert.equal(pageShot.width, Math.round(screen.viewport.width * ratio));
                const left = Math.round(box.x * ratio);
                const top = Math.round(box.y * ratio);
                let wrong = 0;
                for (let y = top; y < top + HEIGHT * screen.scale; ++y) {
                    for (let x = left; x < left + WIDTH * screen.scale; ++x) {
                        const from = 4 * (Math.floor((y - top) / screen.scale) * WIDTH +
                                          Math.floor((x - left) / screen.scale));
                        const to = 4 * (y * pageShot.width + x);
                        for (let c = 0; c < 3; ++c) {
                            if (pageShot.rgba[to + c] !== board.rgba[from + c]) {
                                ++wrong;
                                break;
                            }
                        }
                    }
                }
                assert.equal(wrong, 0, `${wrong} device pixels differ from their screen pixel`);
                if (screen.keep) {
                    writeFileSync(join(artifacts(), screen.keep), pageBytes);
                }
                assert.deepEqual(page.errors, []);
                await page.close();
            });
        }
    });
});
