// The page's figures in headless Chromium, printed as one JSON object: the site's size gzipped,
// the time from the click to the first frame, and the page's main-thread busy share while the
// game plays with the pointer moving at a mouse's rate, from the DevTools protocol's
// Performance metrics (the renderer main thread's task time over the wall time).
//
// Usage: node bench/web_figures.mjs SITE_DIR NODE_MODULES_DIR
// It drives the browser with the browser tests' harness (tests/web/harness.mjs).

import { readdirSync, readFileSync } from 'node:fs';
import { join, resolve } from 'node:path';
import { gzipSync } from 'node:zlib';

const [site, nodeModules] = process.argv.slice(2);
if (!site || !nodeModules) {
    console.error('usage: node bench/web_figures.mjs SITE_DIR NODE_MODULES_DIR');
    process.exit(2);
}
process.env.PLIM_SITE = resolve(site);
process.env.PLIM_NODE_MODULES = resolve(nodeModules);
const { openPage, pagePoint, waitForEvent, waitForState, withBrowser } =
    await import('../tests/web/harness.mjs');

const STARTS = 7;
const MOVES_PER_SECOND = 100;  // asked for; the page takes them once a frame
const WARM_UP_S = 2;
const MEASURED_S = 10;
const SLICES = 5;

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
};

// Screens on which the share is measured, with the scale at which the page shows the game.
const SCREENS = [
    { name: 'scale 2', viewport: { width: 1300, height: 1000, deviceScaleFactor: 1 } },
    { name: 'scale 1', viewport: { width: 700, height: 520, deviceScaleFactor: 1 } },
];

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
    await new Promise((resolve) => setTimeout(resolve, WARM_UP_S * 1000));
    const slices = [];
    let before = await metrics(protocol);
    const movesBefore = moves;
    for (let i = 0; i < SLICES; ++i) {
        await new Promise((resolve) => setTimeout(resolve, (MEASURED_S * 1000) / SLICES));
        const after = await metrics(protocol);
        const wall = after.at - before.at;
        slices.push({ busy: (after.task - before.task) / wall,
                      script: (after.script - before.script) / wall });
        before = after;
    }
    const measuredMoves = moves - movesBefore;
    moving = false;
    await mover;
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
console.log(JSON.stringify(figures));
