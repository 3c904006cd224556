// The day's board in the page, against the score server with the site: after a whole day's game
// of today's UTC date that a person played (a hand moving the mouse onto each plim the canvas
// shows, the final wait ended with a key) the page offers "Send to today's board"; a name that is
// none is refused under the field before anything is sent, by the server's rule, the next send
// (O’Brien) shows the game's rank and the day's top ten beside another game sent before, the name
// is kept, and "Watch" plays the game from the board as natively, with the replay's note under
// the board's name. The simulated player's day's game is offered to no board, nor is a person's
// on a plain static server, and one the board refuses is told with the server's reason. The four
// games run at once: the one sent in real time, some 100 s, as the board takes no game on a test's
// fast clock; the other three on the fast clock.

import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { test } from 'node:test';

import {
    GAME_MS, artifacts, canvasPixels, nativeTrace, noted, openPage, playDay, waitForEvent,
    waitForState, withBrowser,
} from './harness.mjs';

const utcToday = () => new Date().toISOString().slice(0, 10);

// A day's game that the tests' person (tests/tools/person_game) played and recorded.
function personGame(date) {
    const directory = mkdtempSync(join(tmpdir(), 'plim-person-'));
    try {
        const path = join(directory, 'game.plim');
        execFileSync(process.env.PLIM_PERSON_GAME,
                     ['--record', path, '--daily', date, '--seed', '3',
                      '--data-dir', process.env.PLIM_DATA_DIR]);
        return readFileSync(path);
    } finally {
        rmSync(directory, { recursive: true, force: true });
    }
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
        // Another person's game of the day, sent before.
        const earlier = await fetch(`${server.url}api/games?name=Earlier`, {
            method: 'POST', headers: { 'Content-Type': 'text/plain' }, body: personGame(date),
        });
        assert.equal(earlier.status, 201);

        const page = await openPage(browser, server, `daily=${date}&start=now`);
        assert.ok(await page.$eval('#board', (board) => board.hidden), 'no board during the game');
        const score = await playDay(page, { byHand: true });
        assert.ok(score > 0, 'the person scored');
        await page.waitForSelector('#board-send-button', { visible: true });

        // A name that is none is refused by the page, by the server's own rule, before sending.
        const sent = [];
        page.on('request', (request) => {
            if (request.method() === 'POST') {
                sent.push(request.url());
            }
        });
        for (const [name, reason] of [
            ['x'.repeat(17), 'A name is at most 16 characters.'],
            ['Ann <b>', 'A name holds letters of any script with their marks, digits, spaces, ' +
                        "apostrophes and - . _, not '<'."],
            ['   ', 'Give a name of 1 to 16 characters: letters of any script with their marks, ' +
                   'digits, spaces, apostrophes and - . _.'],
        ]) {
            await sendAs(page, name);
            await page.waitForSelector('#board-name-reason', { visible: true });
            assert.equal(await page.$eval('#board-name-reason', (said) => said.textContent),
                         reason);
            assert.ok(await page.$eval('#board-send-button', (button) => !button.disabled));
        }
        assert.deepEqual(sent, [], 'no name that is none was sent');
        assert.ok(await page.$eval('#board-note', (note) => note.hidden));

        await sendAs(page, '  O\u2019Brien  ');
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
        assert.ok(await page.$eval('#board-name-reason', (said) => said.hidden));
        assert.deepEqual(sent, [`${server.url}api/games?name=O%E2%80%99Brien`]);
        const mine = board.games.find((game) => game.name === 'O\u2019Brien');
        assert.equal(mine.score, score);
        assert.deepEqual(listed.filter((item) => item.sent).map((item) => item.watch),
                         [`?watch=api/games/${mine.id}&by=O%E2%80%99Brien`]);
        assert.equal(await page.$eval('#board-note', (note) => note.textContent),
                     `Rank ${mine.rank} of the day, with ${score}.`);
        assert.ok(await page.$eval('#board-send', (form) => form.hidden), 'a game is sent once');
        await page.screenshot({ path: join(artifacts(), 'board-sent.png') });
        assert.equal(await page.evaluate(() => window.localStorage.getItem('plim-board-name')),
                     'O\u2019Brien');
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

        // Watch: the page again at the game's recording, the name still in its field; its title
        // card offers the replay, and no game of the player's own.
        await Promise.all([page.waitForNavigation(), page.click('#board-games li.sent a')]);
        await waitForState(page, 'ready');
        assert.equal(await page.$eval('#board-name', (field) => field.value), 'O\u2019Brien');
        assert.equal(await page.$eval('#play', (button) => button.textContent),
                     'Click to watch the replay');
        assert.ok(await page.$eval('#daily', (button) => button.hidden), 'no day\'s game offered');
        const recording = await (await fetch(`${server.url}api/games/${mine.id}`)).text();
        const expected = nativeTrace(['--script', 'game.plim'], { 'game.plim': recording });
        await page.click('#play');
        const { index } = await waitForEvent(page, (event) => event.ev === 'phase' &&
                                                              event.name === 'play');
        assert.equal(await page.evaluate(() => document.documentElement.dataset.plim), 'running');
        const seen = await page.evaluate(() => window.plimTrace);
        assert.deepEqual(seen.slice(0, index + 1), expected.slice(0, index + 1));
        const pixels = await canvasPixels(page);
        assert.ok(noted(pixels), 'the replay\'s note is over the picture');
        // The note is the board's game under the board's name, the typographer's apostrophe one
        // place: as wide as its words (the unit tests hold the words themselves).
        const words = `Replay of O\u2019Brien's game of ${dateWords(date)} - it ends with ${score}`;
        assert.equal(noteWidth(pixels), [...words].length * 8 + 32, words);
        assert.deepEqual(page.errors, []);
    });
}

// The width of the note's white frame along row 22, in screen pixels.
function noteWidth(pixels) {
    const white = (x) => [0, 1, 2].every((c) => pixels[(22 * 640 + x) * 4 + c] === 255);
    let left = 320;
    let right = 320;
    while (left > 0 && white(left - 1)) {
        --left;
    }
    while (right < 639 && white(right + 1)) {
        ++right;
    }
    return right - left + 1;
}

// "4 January 2027" for 2027-01-04.
function dateWords(date) {
    return new Date(`${date}T00:00:00Z`).toLocaleDateString(
        'en-GB', { day: 'numeric', month: 'long', year: 'numeric', timeZone: 'UTC' });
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

// A person's day's game on a test's fast clock is offered to the board, which refuses it (422):
// the page says why, in the server's words, and offers the send again.
async function refusedByTheBoard(date) {
    return withBrowser({ board: true }, async (browser, server) => {
        const page = await openPage(browser, server, `daily=${date}&start=now`, { fast: true });
        await playDay(page);
        await page.waitForSelector('#board-send-button', { visible: true });
        const answered = page.waitForResponse((response) =>
            response.request().method() === 'POST' && response.url().includes('/api/games'));
        await sendAs(page, 'Ann');
        const response = await answered;
        assert.equal(response.status(), 422);
        const { error } = await response.json();
        await page.waitForFunction(() => /did not take/.test(
            document.getElementById('board-note').textContent));
        assert.equal(await page.$eval('#board-note', (note) => note.textContent),
                     `The board did not take the game: ${error}.`);
        assert.ok(await page.$eval('#board-send-button', (button) => !button.disabled));
        assert.ok(await page.$eval('#board-games', (list) => list.hidden));
        assert.deepEqual(page.errors, []);
    });
}

test('a day\'s game goes to the day\'s board, and Watch plays it', async () => {
    const date = utcToday();
    await Promise.all([boardSent(date), simulatedNoBoard(date), noBoard(date),
                       refusedByTheBoard(date)]);
});
