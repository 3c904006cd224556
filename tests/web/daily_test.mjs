// The day's game in the page: for three dates, ?daily=DATE&start=now with no input gives, on the
// fast clock, the native trace of plim --headless --daily DATE (two of them a whole game, the
// third its first twenty seconds of play); after a whole day's game "Share" offers the day's line
// and address, through navigator.share where there is one, else the clipboard, and the day's best
// is kept apart from the ordinary best; "Today's plims" on the title card, and a bare ?daily, play the
// day's game of the page's local date.

import assert from 'node:assert/strict';
import { test } from 'node:test';
import { join } from 'node:path';

import { artifacts, nativeTrace, openPage, waitForEvent, waitForState, withBrowser }
    from './harness.mjs';

const PLAY_SECONDS = 20;

function firstDifference(expected, actual) {
    const length = Math.max(expected.length, actual.length);
    for (let i = 0; i < length; ++i) {
        const [a, b] = [JSON.stringify(expected[i]), JSON.stringify(actual[i])];
        if (a !== b) {
            return `event ${i}: native ${a}, page ${b}`;
        }
    }
    return null;
}

// The page's local date, as the page reads it.
function today() {
    const now = new Date();
    const two = (n) => String(n).padStart(2, '0');
    return `${now.getFullYear()}-${two(now.getMonth() + 1)}-${two(now.getDate())}`;
}

// Runs in the page before its own script: a share sheet that keeps what it was given.
function withShareSheet() {
    navigator.share = async function (data) {
        window.plimShared = data;
    };
}

// Runs in the page before its own script: no share sheet, a clipboard that keeps its text.
function withClipboardOnly() {
    delete Navigator.prototype.share;
    Object.defineProperty(navigator, 'clipboard', {
        value: { writeText: async function (text) { window.plimCopied = text; } },
    });
}

// The day's game of `date` in the page without input, held against the native trace: the whole
// game to its final wait, or its first seconds of play when `whole` is false. After a whole game,
// a key ends the final wait and Share is taken; gives the page.
async function playDay(browser, server, date, { whole, before }) {
    const expected = nativeTrace(['--daily', date]);
    const page = await openPage(browser, server, `daily=${date}&start=now`,
                                { before, fast: true });
    let end;
    if (whole) {
        end = expected.findIndex((event) => event.ev === 'phase' && event.name === 'wait');
        await waitForEvent(page, (event) => event.ev === 'phase' && event.name === 'wait');
    } else {
        const play = expected.find((event) => event.ev === 'phase' && event.name === 'play');
        const until = play.t + PLAY_SECONDS;
        end = expected.findLastIndex((event) => event.t <= until);
        await waitForEvent(page, (event, index, limit) => event.t > limit, until);
    }
    const seen = (await page.evaluate(() => window.plimTrace)).slice(0, end + 1);
    assert.equal(firstDifference(expected.slice(0, end + 1), seen), null, date);
    assert.ok(await page.$eval('#share', (button) => button.hidden), 'no Share during the game');
    if (whole) {
        await page.keyboard.press('Enter');
        await waitForEvent(page, (event) => event.ev === 'exit');
        await page.waitForSelector('#share:not([hidden])');
        await page.screenshot({ path: join(artifacts(), `daily-${date}-share.png`) });
        await page.click('#share');
    }
    return page;
}

test('three dates give the native traces, and Share offers the day\'s line', async () => {
    const dates = ['2026-12-21', '2024-02-29', '2000-03-01'];
    const shared = withBrowser({}, async (browser, server) => {
        const page = await playDay(browser, server, dates[0],
                                   { whole: true, before: withShareSheet });
        await page.waitForFunction(() => window.plimShared);
        assert.deepEqual(await page.evaluate(() => window.plimShared), {
            title: 'Zapt the Plim',
            text: 'Zapt the Plim, 21 December 2026: 0',
            url: `${server.url}?daily=2026-12-21`,
        });
        // A game that scored nothing is no best, the day's or the ordinary one, as in the window;
        // and the tab names the day.
        assert.deepEqual(await page.evaluate(() => [
            window.localStorage.getItem('plim-best-score-2026-12-21'),
            window.localStorage.getItem('plim-best-score')]), [null, null]);
        assert.equal(await page.title(), 'Zapt the Plim, 21 December 2026');
        assert.deepEqual(page.errors, []);
    });
    const copied = withBrowser({}, async (browser, server) => {
        const page = await playDay(browser, server, dates[1],
                                   { whole: true, before: withClipboardOnly });
        await page.waitForFunction(() => window.plimCopied);
        assert.equal(await page.evaluate(() => window.plimCopied),
                     `Zapt the Plim, 29 February 2024: 0 ${server.url}?daily=2024-02-29`);
        assert.equal(await page.$eval('#note', (note) => note.textContent),
                     'Copied: Zapt the Plim, 29 February 2024: 0');
        assert.deepEqual(page.errors, []);
    });
    const opening = withBrowser({}, async (browser, server) => {
        const page = await playDay(browser, server, dates[2], { whole: false });
        assert.deepEqual(page.errors, []);
    });
    await Promise.all([shared, copied, opening]);
});

test('Today\'s plims and a bare ?daily play the day\'s game of the local date', async () => {
    const date = today();
    const [seed] = nativeTrace(['--daily', date]);
    const words = new Date(`${date}T00:00:00Z`).toLocaleDateString(
        'en-GB', { day: 'numeric', month: 'long', year: 'numeric', timeZone: 'UTC' });
    await withBrowser({}, async (browser, server) => {
        const page = await openPage(browser, server, '');
        await waitForState(page, 'ready');
        await page.waitForSelector('#daily', { visible: true });
        await page.screenshot({ path: join(artifacts(), 'daily-title-card.png') });
        await page.click('#daily');
        await waitForState(page, 'running');
        const started = await waitForEvent(page, (event) => event.ev === 'seed');
        assert.deepEqual(started.event, seed);
        assert.equal(await page.title(), `Zapt the Plim, ${words}`);
        assert.ok(await page.$eval('#daily', (button) => button.getClientRects().length === 0),
                  'the choice goes with the title card');

        const bare = await openPage(browser, server, 'daily&start=now');
        assert.deepEqual((await waitForEvent(bare, (event) => event.ev === 'seed')).event, seed);
        // An ordinary game's page offers the day's game; a day's game's page does not.
        assert.ok(await bare.$eval('#daily', (button) => button.hidden));
        assert.deepEqual([...page.errors, ...bare.errors], []);
    });
});
