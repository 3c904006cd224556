// The day's board in the page, against the score server with the site: after a whole day's game
// of today's UTC date that a person played (a hand moving the mouse onto each plim the canvas
// shows, the final wait ended with a key) the page offers "Send to today's board"; a name the
// server refuses is told plainly, the next send shows the game's rank and the day's top ten beside
// another game sent before, the name is kept, and "Watch" plays the game from the board as
// natively, with the replay's note. The simulated player's day's game is offered to no board, nor is a person's on
// a plain static server. The three games run at once: the one sent in real time, some 100 s, as
// the board takes no game on a test's fast clock; the other two on the fast clock.

import assert from 'node:assert/strict';
import { join } from 'node:path';
import { test } from 'node:test';

import {
    artifacts, canvasPixels, native, nativeTrace, noted, openPage, playByHand, waitForEvent,
    waitForState, withBrowser,
} from './harness.mjs';

// A whole game in real time, with room for a busy machine.
const GAME_MS = 300_000;

const utcToday = () => new Date().toISOString().slice(0, 10);

// The day's game in the page to its end, its final wait ended with a key; `byHand`: played by
// a person's hand until then. Gives its score.
async function playDay(page, { byHand = false } = {}) {
    const waited = waitForEvent(page, (event) => event.ev === 'phase' && event.name === 'wait',
                                null, { timeout: GAME_MS });
    if (byHand) {
        await playByHand(page, waited);
    }
    await waited;
    await page.keyboard.press('Enter');
    await waitForEvent(page, (event) => event.ev === 'exit');
    await page.waitForSelector('#save-replay:not([hidden])');
    const seen = await page.evaluate(() => window.plimTrace);
    return seen.filter((event) => event.ev === 'score').at(-1)?.value ?? 0;
}

async function sendAs(page, name) {
    await page.$eval('#board-name', (field) => {
        field.value = '';
    });
    await page.type('#board-name', name);
    await page.click('#board-send-button');
}

async function boardSent(date) {
    return withBrowser({ board: true }, async (browser, server) => {
        // Another player's game of the day, sent before.
        const { written } = native(['--daily', date, '--autoplay', '--autoplay-seed', '3',
                                    '--record', 'game.plim'], { outputs: ['game.plim'] });
        const earlier = await fetch(`${server.url}api/games?name=Earlier`, {
            method: 'POST', headers: { 'Content-Type': 'text/plain' }, body: written['game.plim'],
        });
        assert.equal(earlier.status, 201);

        const page = await openPage(browser, server, `daily=${date}&start=now`);
        assert.ok(await page.$eval('#board', (board) => board.hidden), 'no board during the game');
        const score = await playDay(page, { byHand: true });
        assert.ok(score > 0, 'the person scored');
        await page.waitForSelector('#board-send-button', { visible: true });

        await sendAs(page, 'x'.repeat(17));
        await page.waitForFunction(() => /did not take/.test(
            document.getElementById('board-note').textContent));
        assert.match(await page.$eval('#board-note', (note) => note.textContent),
                     /^The board did not take the game: a name is 1 to 16 .*\.$/);
        assert.ok(await page.$eval('#board-send-button', (button) => !button.disabled));

        await sendAs(page, '  Tester  ');
        await page.waitForSelector('#board-games li');
        const listed = await page.$$eval('#board-games li', (items) => items.map((item) => ({
            text: [...item.children].slice(0, 3).map((part) => part.textContent),
            sent: item.classList.contains('sent'),
            watch: item.querySelector('a').getAttribute('href'),
        })));
        const board = await (await fetch(`${server.url}api/days/${date}?limit=10`)).json();
        assert.equal(board.games.length, 2);
        assert.deepEqual(listed.map((item) => item.text), board.games.map((game) =>
            [`${game.rank}.`, game.name, String(game.score)]));
        const mine = board.games.find((game) => game.name === 'Tester');
        assert.equal(mine.score, score);
        assert.deepEqual(listed.filter((item) => item.sent).map((item) => item.watch),
                         [`?watch=api/games/${mine.id}`]);
        assert.equal(await page.$eval('#board-note', (note) => note.textContent),
                     `Rank ${mine.rank} of the day, with ${score}.`);
        assert.ok(await page.$eval('#board-send', (form) => form.hidden), 'a game is sent once');
        await page.screenshot({ path: join(artifacts(), 'board-sent.png') });
        assert.equal(await page.evaluate(() => window.localStorage.getItem('plim-board-name')),
                     'Tester');
        // The service worker keeps none of the server's answers.
        const kept = await page.evaluate(async () => {
            const urls = [];
            for (const name of await caches.keys()) {
                for (const request of await (await caches.open(name)).keys()) {
                    urls.push(request.url);
                }
            }
            return urls.filter((url) => url.includes('/api/'));
        });
        assert.deepEqual(kept, []);
        assert.deepEqual(page.errors, []);

        // Watch: the page again at the game's recording, the name still in its field.
        await Promise.all([page.waitForNavigation(), page.click('#board-games li.sent a')]);
        await waitForState(page, 'ready');
        assert.equal(await page.$eval('#board-name', (field) => field.value), 'Tester');
        const recording = await (await fetch(`${server.url}api/games/${mine.id}`)).text();
        const expected = nativeTrace(['--script', 'game.plim'], { 'game.plim': recording });
        await page.click('#play');
        const { index } = await waitForEvent(page, (event) => event.ev === 'phase' &&
                                                              event.name === 'play');
        assert.equal(await page.evaluate(() => document.documentElement.dataset.plim), 'running');
        const seen = await page.evaluate(() => window.plimTrace);
        assert.deepEqual(seen.slice(0, index + 1), expected.slice(0, index + 1));
        assert.ok(noted(await canvasPixels(page)), 'the replay\'s note is over the picture');
        assert.deepEqual(page.errors, []);
    });
}

// The simulated player's day's game is told to the page as no person's, at once: it asks for no
// board, and offers none.
async function simulatedNoBoard(date) {
    return withBrowser({ board: true }, async (browser, server) => {
        const page = await openPage(browser, server, `daily=${date}&autoplay=7&start=now`,
                                    { fast: true });
        await playDay(page);
        assert.ok(await page.$eval('#board', (board) => board.hidden));
        assert.deepEqual(page.errors, []);
    });
}

// On a static server the page finds no board once a person's game (here without a move) has
// ended, and offers none.
async function noBoard(date) {
    return withBrowser({}, async (browser, server) => {
        const page = await openPage(browser, server, `daily=${date}&start=now`, { fast: true });
        const asked = page.waitForResponse((response) => response.url().includes('/api/days/'),
                                           { timeout: GAME_MS });
        await playDay(page);
        assert.equal((await asked).status(), 404);
        // The answer is read by then: a fetch settles with its headers, before its body ends.
        await page.waitForFunction(() => performance.getEntriesByType('resource')
            .some((entry) => entry.name.includes('/api/days/')));
        assert.ok(await page.$eval('#board', (board) => board.hidden));
        assert.deepEqual(page.errors, []);
    });
}

test('a day\'s game goes to the day\'s board, and Watch plays it', async () => {
    const date = utcToday();
    await Promise.all([boardSent(date), simulatedNoBoard(date), noBoard(date)]);
});
