// The page's figures in headless Chromium, printed as one JSON object: the site's size gzipped,
// the time from the click to the first frame, and the page's main-thread busy share while the
// game plays with the pointer moving at a mouse's rate, from the DevTools protocol's
// Performance metrics (the renderer main thread's task time over the wall time); and the whole
// browser's processor time (every process of it, from /proc) with the game's page against a page
// that shows only a black canvas of the same size, taken in turns, muted and, where the
// environment names a sound server (PULSE_SERVER: bench/bench.py starts a null sink), with the
// sound played to it.
//
// Usage: node bench/web_figures.mjs SITE_DIR NODE_MODULES_DIR [--whole-browser-only]
// It drives the browser with the browser tests' harness (tests/web/harness.mjs).

import { readdirSync, readFileSync } from 'node:fs';
import { join, resolve } from 'node:path';
import { gzipSync } from 'node:zlib';

const [site, nodeModules, only] = process.argv.slice(2);
if (!site || !nodeModules || (only && only !== '--whole-browser-only')) {
    console.error('usage: node bench/web_figures.mjs SITE_DIR NODE_MODULES_DIR ' +
                  '[--whole-browser-only]');
    process.exit(2);
}
process.env.PLIM_SITE = resolve(site);
process.env.PLIM_NODE_MODULES = resolve(nodeModules);
const { openPage, pagePoint, waitForEvent, waitForState, withBrowser } =
    await import('../tests/web/harness.mjs');
const { TreeSampler } = await import('./browser_usage.mjs');

const STARTS = 7;
const MOVES_PER_SECOND = 100;  // asked for; the page takes them once a frame
const WARM_UP_S = 2;
const MEASURED_S = 10;
const SLICES = 5;
// The whole browser: this many turns of each page, each measured over WHOLE_SLICES of
// WHOLE_SLICE_S after the warm-up.
const WHOLE_TURNS = 3;
const WHOLE_SLICES = 4;
const WHOLE_SLICE_S = 2.5;

const median = (values) => {
    const sorted = [...values].sort((a, b) => a - b);
    const middle = Math.floor(sorted.length / 2);
    return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
};

function siteSize() {
    const files = readdirSync(site).sort().map((name) => {
        const bytes = readFileSync(join(site, name));
        return { name, bytes: bytes.length, gzipped: gzipSync(bytes, { level: 9 }).length };
    });
    return { files, gzipped: files.reduce((sum, file) => sum + file.gzipped, 0) };
}

// From the click on the title card to the first frame drawn, on fresh loads of the page.
async function clickToFirstFrame(browser, server) {
    const times = [];
    for (let i = 0; i < STARTS; ++i) {
        const page = await openPage(browser, server, 'clock=12:00:00.00');
        await waitForState(page, 'ready');
        const middle = await pagePoint(page, 320, 240);
        await page.mouse.click(middle.x, middle.y);
        await page.waitForFunction(
            () => performance.getEntriesByName('plim-first-frame').length > 0);
        times.push(await page.evaluate(() => {
            const start = performance.getEntriesByName('plim-start')[0].startTime;
            return performance.getEntriesByName('plim-first-frame')[0].startTime - start;
        }));
        await page.close();
    }
    return { median_ms: median(times), times_ms: times };
}

// The renderer main thread's task and script time, in seconds, from the protocol.
async function metrics(protocol) {
    const { metrics: list } = await protocol.send('Performance.getMetrics');
    const value = (name) => list.find((metric) => metric.name === name).value;
    return { task: value('TaskDuration'), script: value('ScriptDuration'),
             layout: value('LayoutDuration'), style: value('RecalcStyleDuration'),
             at: value('Timestamp') };
}

// Pages that show where Chromium's own share lies here, at the same pointer rate and size: one
// that draws nothing, and one that moves a 32-pixel square with the pointer, as the game's page
// moves its pointer.
const REFERENCES = {
    '/still-reference.html': '<!DOCTYPE html><html data-plim="ready"><body ' +
        'style="margin:0;background:#000"></body></html>',
    '/moving-reference.html': '<!DOCTYPE html><html data-plim="ready"><body ' +
        'style="margin:0;background:#000"><div id="square" style="position:absolute;width:32px;' +
        'height:32px;background:#fff"></div><script>const square = ' +
        'document.getElementById("square"); addEventListener("pointermove", (event) => { ' +
        'square.style.transform = `translate(${event.clientX}px, ${event.clientY}px)`; });' +
        '</script></body></html>',
    // What the game's page shows at scale 2, without the game: a black canvas of 640 x 480
    // pixels at twice its size, which nothing draws into after the first time.
    '/canvas-reference.html': '<!DOCTYPE html><html data-plim="ready"><body ' +
        'style="margin:0;background:#000"><canvas id="screen" width="640" height="480" ' +
        'style="position:absolute;left:10px;top:20px;width:1280px;height:960px;' +
        'image-rendering:pixelated"></canvas><script>const context = document.getElementById(' +
        '"screen").getContext("2d", { alpha: false }); context.fillStyle = "#000"; ' +
        'context.fillRect(0, 0, 640, 480);</script></body></html>',
};

// Screens on which the share is measured, with the scale at which the page shows the game.
const SCREENS = [
    { name: 'scale 2', viewport: { width: 1300, height: 1000, deviceScaleFactor: 1 } },
    { name: 'scale 1', viewport: { width: 700, height: 520, deviceScaleFactor: 1 } },
];

// Moves the pointer round the middle of the page, one move at a time as the page takes them
// (once a frame, as a mouse's moves are), until stop() is called; moves() gives their count.
function movePointerRound(page, viewport) {
    const centre = { x: viewport.width / 2, y: viewport.height / 2 };
    const radius = Math.min(viewport.width, viewport.height) / 3;
    let moving = true;
    let moves = 0;
    const mover = (async () => {
        while (moving) {
            const angle = (moves / MOVES_PER_SECOND) * Math.PI;
            await page.mouse.move(centre.x + radius * Math.cos(angle),
                                  centre.y + radius * Math.sin(angle));
            ++moves;
            await new Promise((resolve) => setTimeout(resolve, 1000 / MOVES_PER_SECOND));
        }
    })();
    return {
        moves: () => moves,
        stop: async () => {
            moving = false;
            await mover;
        },
    };
}

const pause = (seconds) => new Promise((resolve) => setTimeout(resolve, seconds * 1000));

// The whole browser's processor time, in slices, while the pointer moves over `path` (a game is
// measured once its play has begun).
async function wholeBrowserWhileMoving(browser, server, path, viewport, game) {
    const page = await openPage(browser, server, '', { viewport, path });
    if (game) {
        await waitForEvent(page, (event) => event.ev === 'phase' && event.name === 'play');
    }
    const mover = movePointerRound(page, viewport);
    await pause(WARM_UP_S);
    const sampler = new TreeSampler(browser.process().pid).mark();
    const movesBefore = mover.moves();
    for (let i = 0; i < WHOLE_SLICES; ++i) {
        await pause(WHOLE_SLICE_S);
        sampler.mark();
    }
    const moves = mover.moves() - movesBefore;
    await mover.stop();
    await page.close();
    return { slices: sampler.slices(), moves_per_second: moves / (WHOLE_SLICES * WHOLE_SLICE_S) };
}

// The median, the range and the median by kind of process of `slices`.
function wholeSummary(slices, movesPerSecond) {
    const percents = slices.map((slice) => slice.percent);
    const kinds = [...new Set(slices.flatMap((slice) => Object.keys(slice.byKind)))];
    const byKind = Object.fromEntries(kinds.map(
        (kind) => [kind, median(slices.map((slice) => slice.byKind[kind] ?? 0))]));
    return { percent: median(percents), range: [Math.min(...percents), Math.max(...percents)],
             slices: percents.length, by_kind: byKind, moves_per_second: median(movesPerSecond) };
}

// The game's page and the black canvas in turns (game first, then the canvas first, ...), in one
// browser: the whole browser's share for each.
async function wholeBrowserFigures(browser, server) {
    const viewport = SCREENS[0].viewport;
    const pages = { game: ['?clock=12:00:00.00&start=now', true],
                    canvas_reference: ['canvas-reference.html', false] };
    const taken = { game: { slices: [], moves: [] }, canvas_reference: { slices: [], moves: [] } };
    for (let turn = 0; turn < WHOLE_TURNS; ++turn) {
        const order = turn % 2 === 0 ? ['game', 'canvas_reference'] : ['canvas_reference', 'game'];
        for (const name of order) {
            const [path, game] = pages[name];
            const { slices, moves_per_second } =
                await wholeBrowserWhileMoving(browser, server, path, viewport, game);
            taken[name].slices.push(...slices);
            taken[name].moves.push(moves_per_second);
        }
    }
    return Object.fromEntries(Object.entries(taken).map(
        ([name, { slices, moves }]) => [name, wholeSummary(slices, moves)]));
}

// The pointer goes round the field, one move at a time as the page takes them (once a frame,
// as a mouse's moves are), while the busy share is measured in slices. `path` is the page and
// its parameters; a game is measured once its play has begun.
async function busyWhileMoving(browser, server, path, viewport, game) {
    const page = await openPage(browser, server, '', { viewport, path });
    const protocol = await page.createCDPSession();
    await protocol.send('Performance.enable', { timeDomain: 'timeTicks' });
    if (game) {
        await waitForEvent(page, (event) => event.ev === 'phase' && event.name === 'play');
    }
    const mover = movePointerRound(page, viewport);
    await new Promise((resolve) => setTimeout(resolve, WARM_UP_S * 1000));
    const slices = [];
    let before = await metrics(protocol);
    const movesBefore = mover.moves();
    for (let i = 0; i < SLICES; ++i) {
        await new Promise((resolve) => setTimeout(resolve, (MEASURED_S * 1000) / SLICES));
        const after = await metrics(protocol);
        const wall = after.at - before.at;
        slices.push({ busy: (after.task - before.task) / wall,
                      script: (after.script - before.script) / wall });
        before = after;
    }
    const measuredMoves = mover.moves() - movesBefore;
    await mover.stop();
    await page.close();
    const percents = slices.map((slice) => 100 * slice.busy);
    return {
        busy_percent: median(percents),
        busy_range: [Math.min(...percents), Math.max(...percents)],
        script_percent: median(slices.map((slice) => 100 * slice.script)),
        moves_per_second: measuredMoves / MEASURED_S,
    };
}

const figures = { size: siteSize(), moving: {} };
await withBrowser({ extra: REFERENCES }, async (browser, server) => {
    if (only) {
        return;
    }
    figures.start = await clickToFirstFrame(browser, server);
    for (const { name, viewport } of SCREENS) {
        figures.moving[name] = {
            viewport,
            game: await busyWhileMoving(browser, server, '?clock=12:00:00.00&start=now', viewport,
                                        true),
            still_reference: await busyWhileMoving(browser, server, 'still-reference.html',
                                                   viewport, false),
            moving_reference: await busyWhileMoving(browser, server, 'moving-reference.html',
                                                    viewport, false),
        };
    }
});
figures.whole_browser = {};
await withBrowser({ extra: REFERENCES }, async (browser, server) => {
    figures.whole_browser.muted = await wholeBrowserFigures(browser, server);
});
if (process.env.PULSE_SERVER) {
    await withBrowser({ extra: REFERENCES }, async (browser, server) => {
        figures.whole_browser.sound = await wholeBrowserFigures(browser, server);
    }, { audible: true });
}
console.log(JSON.stringify(figures));
