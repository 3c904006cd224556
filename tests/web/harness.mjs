// What every browser test of the page shares: the site served on 127.0.0.1 on a free port of its
// own, a headless Chromium with a profile of its own, the native headless program for the
// reference, and waits on the page's own state (<html data-plim>, window.plimTrace, the canvas),
// never on guessed times.
//
// ctest sets the environment: PLIM_SITE (the built site), PLIM_NATIVE (the native program),
// PLIM_DATA_DIR (its pictures), PLIM_NODE_MODULES (where the tests' set-up installed
// puppeteer-core), PLIM_SCREEN_POINTS (the holes' test points) and PLIM_ARTIFACTS (where a test
// leaves what it shows); PLIM_SCORE_SERVER (plim-server) for the tests of the day's board.

import assert from 'node:assert/strict';
import { execFileSync, spawn } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, writeFileSync, mkdirSync } from 'node:fs';
import { createServer } from 'node:http';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import { extname, join, normalize } from 'node:path';
import { inflateSync } from 'node:zlib';

export const WIDTH = 640;
export const HEIGHT = 480;
export const PLIM_RGB = [255, 85, 85];  // colour 12
// Long enough for a page under a busy machine; a test that waits this long has failed.
const HANG_MS = 60_000;
// How often a wait looks at the trace: a timer, since a page woken from a freeze may be left
// hidden in headless Chromium, without animation frames.
const POLL_MS = 10;

function required(name) {
    const value = process.env[name];
    if (!value) {
        throw new Error(`${name} is not set: run the browser tests through ctest`);
    }
    return value;
}

export const site = () => required('PLIM_SITE');
export const artifacts = () => {
    const directory = required('PLIM_ARTIFACTS');
    mkdirSync(directory, { recursive: true });
    return directory;
};

const puppeteer = () =>
    createRequire(join(required('PLIM_NODE_MODULES'), 'index.js'))('puppeteer-core');

// Each hole's plim test point in screen pixels, row by row, from the game's own hole table.
export function testPoints() {
    return JSON.parse(readFileSync(required('PLIM_SCREEN_POINTS'), 'utf8')).test_points;
}

// ---- the native headless program, for the reference ----

// Runs the native program headless in a scratch directory with `files` ({name: text}) written
// into it; gives its standard output and the files named in `outputs` ({name: Buffer}) that the
// run wrote there.
export function native(args, { files = {}, outputs = [] } = {}) {
    const directory = mkdtempSync(join(tmpdir(), 'plim-native-'));
    try {
        for (const [name, text] of Object.entries(files)) {
            writeFileSync(join(directory, name), text);
        }
        const stdout = execFileSync(
            required('PLIM_NATIVE'),
            ['--headless', '--data-dir', required('PLIM_DATA_DIR'), ...args],
            { cwd: directory, encoding: 'utf8', timeout: HANG_MS });
        const written = {};
        for (const name of outputs) {
            written[name] = readFileSync(join(directory, name));
        }
        return { stdout, written };
    } finally {
        rmSync(directory, { recursive: true, force: true });
    }
}

// The native trace of a headless run, as the objects that window.plimTrace holds.
export function nativeTrace(args, files = {}) {
    const { written } = native([...args, '--trace', 'trace.jsonl'],
                               { files, outputs: ['trace.jsonl'] });
    return written['trace.jsonl'].toString('utf8').split('\n').filter((line) => line)
        .map((line) => JSON.parse(line));
}

// ---- pictures ----

// An 8-bit indexed, RGB or RGBA PNG, as { width, height, rgba }: the headless shots and the
// browser's screenshots are of these kinds.
export function decodePng(bytes) {
    const channelsOf = { 2: 3, 3: 1, 6: 4 };
    let at = 8;
    let header = null;
    let palette = null;
    const data = [];
    while (at < bytes.length) {
        const length = bytes.readUInt32BE(at);
        const type = bytes.toString('latin1', at + 4, at + 8);
        const body = bytes.subarray(at + 8, at + 8 + length);
        if (type === 'IHDR') {
            header = { width: body.readUInt32BE(0), height: body.readUInt32BE(4), depth: body[8],
                       colour: body[9], interlace: body[12] };
        } else if (type === 'PLTE') {
            palette = body;
        } else if (type === 'IDAT') {
            data.push(body);
        }
        at += 12 + length;
    }
    const channels = channelsOf[header.colour];
    if (header.depth !== 8 || !channels || header.interlace !== 0) {
        throw new Error(`a PNG of a kind the tests do not read: ${JSON.stringify(header)}`);
    }
    const raw = inflateSync(Buffer.concat(data));
    const stride = header.width * channels;
    const rows = Buffer.alloc(stride * header.height);
    for (let y = 0; y < header.height; ++y) {
        const filter = raw[y * (stride + 1)];
        const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
        const row = rows.subarray(y * stride, (y + 1) * stride);
        const up = y > 0 ? rows.subarray((y - 1) * stride, y * stride) : Buffer.alloc(stride);
        for (let i = 0; i < stride; ++i) {
            const left = i >= channels ? row[i - channels] : 0;
            const upLeft = i >= channels ? up[i - channels] : 0;
            let predicted = 0;
            if (filter === 1) {
                predicted = left;
            } else if (filter === 2) {
                predicted = up[i];
            } else if (filter === 3) {
                predicted = (left + up[i]) >> 1;
            } else if (filter === 4) {
                const p = left + up[i] - upLeft;
                const [pa, pb, pc] = [Math.abs(p - left), Math.abs(p - up[i]), Math.abs(p - upLeft)];
                predicted = pa <= pb && pa <= pc ? left : pb <= pc ? up[i] : upLeft;
            }
            row[i] = (line[i] + predicted) & 0xff;
        }
    }
    const rgba = Buffer.alloc(header.width * header.height * 4);
    for (let p = 0; p < header.width * header.height; ++p) {
        for (let c = 0; c < 3; ++c) {
            rgba[p * 4 + c] = palette ? palette[rows[p] * 3 + c] : rows[p * channels + c];
        }
        rgba[p * 4 + 3] = channels === 4 ? rows[p * channels + 3] : 255;
    }
    return { width: header.width, height: header.height, rgba };
}

// ---- the site on 127.0.0.1 ----

// What makes a page crossOriginIsolated, so that it may share memory with its worker.
const ISOLATION_HEADERS = {
    'Cross-Origin-Opener-Policy': 'same-origin',
    'Cross-Origin-Embedder-Policy': 'require-corp',
};

const CONTENT_TYPES = {
    '.html': 'text/html; charset=utf-8',
    '.js': 'text/javascript; charset=utf-8',
    '.css': 'text/css; charset=utf-8',
    '.wasm': 'application/wasm',
    '.webmanifest': 'application/manifest+json',
    '.png': 'image/png',
};

// Serves the site and `extra` files ({'/path': text}) on a free port of 127.0.0.1; the names in
// `missing` answer 404 as on a site put up without them. The pages are isolated from other sites
// (the headers that plim-server sends), unless `isolated` is false, as on a plain static server.
// Gives { url, close, serveFrom }: serveFrom(directory) serves another build of the site from
// then on, at the same address.
async function serveSite({ extra = {}, missing = [], isolated = true } = {}) {
    let root = site();
    const server = createServer((request, response) => {
        const path = decodeURIComponent(new URL(request.url, 'http://127.0.0.1').pathname);
        const name = path === '/' ? '/index.html' : normalize(path);
        let body = extra[name];
        if (body === undefined && !missing.includes(name.slice(1))) {
            try {
                body = readFileSync(join(root, name));
            } catch {
                body = undefined;
            }
        }
        if (body === undefined) {
            response.writeHead(404, { 'Content-Type': 'text/plain' });
            response.end('not found');
            return;
        }
        response.writeHead(200, {
            'Content-Type': CONTENT_TYPES[extname(name)] || 'application/octet-stream',
            'Cache-Control': 'no-store',
            ...(isolated ? ISOLATION_HEADERS : {}),
        });
        response.end(body);
    });
    await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
    return {
        url: `http://127.0.0.1:${server.address().port}/`,
        serveFrom: (directory) => {
            root = directory;
        },
        close: () => new Promise((resolve) => {
            server.closeAllConnections();
            server.close(resolve);
        }),
    };
}

// The site served by the score server on a free port of 127.0.0.1, with the day's boards in an
// SQLite file of its own. Gives { url, close } as serveSite does.
async function serveWithBoard() {
    const directory = mkdtempSync(join(tmpdir(), 'plim-board-'));
    const server = spawn(required('PLIM_SCORE_SERVER'),
                         ['--listen', '127.0.0.1:0', '--site', site(), '--data-dir',
                          required('PLIM_DATA_DIR'), '--database',
                          'sqlite:' + join(directory, 'games.db')],
                         { stdio: ['ignore', 'pipe', 'inherit'] });
    const exited = new Promise((resolve) => server.once('exit', resolve));
    const port = await new Promise((resolve, reject) => {
        let said = '';
        server.stdout.on('data', (chunk) => {
            said += chunk;
            const match = /listening on 127\.0\.0\.1:(\d+)/.exec(said);
            if (match) {
                resolve(match[1]);
            }
        });
        exited.then(() => reject(new Error(`plim-server did not start: ${said}`)));
    });
    return {
        url: `http://127.0.0.1:${port}/`,
        close: async () => {
            server.kill('SIGTERM');
            await exited;
            rmSync(directory, { recursive: true, force: true });
        },
    };
}

// ---- the browser ----

// A headless Chromium of its own, with a profile directory of its own; muted unless `audible`,
// when it plays to the sound server its environment names (PULSE_SERVER). Gives
// { browser, close }.
async function startBrowser({ audible = false } = {}) {
    const profile = mkdtempSync(join(tmpdir(), 'plim-chromium-'));
    const args = ['--autoplay-policy=no-user-gesture-required', '--no-first-run',
                  '--no-default-browser-check', '--disable-background-networking'];
    if (audible) {
        // Room for a machine with every core busy, which keeps the browser's audio threads
        // waiting now and then: the device's buffer 43 ms, not 10.
        args.push('--audio-buffer-size=2048');
    } else {
        args.push('--mute-audio');
    }
    if (process.getuid && process.getuid() === 0) {
        args.push('--no-sandbox');
    }
    const browser = await puppeteer().launch({
        executablePath: '/usr/bin/chromium',
        headless: true,
        userDataDir: profile,
        args,
        ignoreDefaultArgs: audible ? ['--mute-audio'] : [],
        // A wait in the page is one protocol call: the longest, a whole game, must fit.
        protocolTimeout: 10 * HANG_MS,
        timeout: HANG_MS,
    });
    return {
        browser,
        close: async () => {
            await browser.close();
            rmSync(profile, { recursive: true, force: true });
        },
    };
}

// How many times faster than the system's clock the page's wall clock runs on the fast clock of
// a test (wall-speed=): a whole game of some 105 s in some 13 s, without sound.
export const FAST_WALL_SPEED = 8;

// The page at `query` (URL parameters) of the served site in a new tab, once it has left
// "loading". `before` runs in the page before its own scripts; `viewport` as puppeteer takes it;
// `path`, another page of the server with its parameters; `fast`, the page on the fast clock.
// The page's `wallSpeed` says how many times faster than the system's its clock runs.
export async function openPage(browser, server, query = '',
                               { before, viewport, path, fast = false } = {}) {
    if (fast) {
        query = [query, `wall-speed=${FAST_WALL_SPEED}`].filter((part) => part).join('&');
    }
    const page = await browser.newPage();
    page.wallSpeed = fast ? FAST_WALL_SPEED : 1;
    page.setDefaultTimeout(HANG_MS);
    await page.setViewport(viewport || { width: 1300, height: 1000, deviceScaleFactor: 1 });
    if (before) {
        await page.evaluateOnNewDocument(before);
    }
    const errors = [];
    page.on('pageerror', (error) => errors.push(error));
    page.errors = errors;
    await page.goto(server.url + (path ?? (query ? '?' + query : '')));
    await page.waitForFunction(() => document.documentElement.dataset.plim !== 'loading');
    return page;
}

export async function waitForState(page, state) {
    await page.waitForFunction((wanted) => document.documentElement.dataset.plim === wanted, {},
                               state);
}

// Waits until the page's trace holds an event for which `holds(event, index, argument)` (a
// function that runs in the page) is true; gives that event and its index. `timeout` in ms.
export async function waitForEvent(page, holds, argument, { timeout = HANG_MS } = {}) {
    const handle = await page.waitForFunction(
        (source, value) => {
            const test = new Function('return ' + source)();
            const trace = window.plimTrace;
            for (let i = 0; i < trace.length; ++i) {
                if (test(trace[i], i, value)) {
                    return { event: trace[i], index: i };
                }
            }
            return null;
        },
        { polling: POLL_MS, timeout }, holds.toString(), argument);
    return handle.jsonValue();
}

export async function trace(page) {
    return page.evaluate(() => window.plimTrace);
}

// The program's events of a trace, without the host's own ("host": true: the machine frozen and
// thawed, a wait for a key without a time limit), which a replay never has: what compares with
// another run's trace.
export function programEvents(events) {
    return events.filter((event) => !event.host);
}

// The canvas's own pixels (640 x 480 RGBA), as the program drew them (the page asks the worker
// that draws them, window.plimScreen).
export async function canvasPixels(page) {
    const base64 = await page.evaluate(async () => {
        const data = (await window.plimScreen(0, 0, 640, 480)).pixels;
        let text = '';
        for (let i = 0; i < data.length; i += 0x8000) {
            text += String.fromCharCode.apply(null, data.subarray(i, i + 0x8000));
        }
        return btoa(text);
    });
    return Buffer.from(base64, 'base64');
}

// The holes (their test points) that show a plim in the canvas now, looked at in the page.
export async function plimsShown(page) {
    return page.evaluate(async (points, plim) => {
        const pixels = (await window.plimScreen(0, 0, 640, 480)).pixels;
        return points.filter(([x, y]) => {
            const at = 4 * (y * 640 + x);
            return plim.every((value, c) => pixels[at + c] === value);
        });
    }, testPoints(), PLIM_RGB);
}

// Where screen pixel (x, y) lies in the page, in CSS pixels: its centre.
export async function pagePoint(page, x, y) {
    return page.evaluate((px, py) => {
        const box = document.getElementById('screen').getBoundingClientRect();
        return { x: box.left + ((px + 0.5) * box.width) / 640,
                 y: box.top + ((py + 0.5) * box.height) / 480 };
    }, x, y);
}

// ---- a person's hand on the mouse ----

// How a person plays, in ms of the game's time: the reaction from a plim seen to the hand
// starting to move, a move's length (at an average speed in screen pixels a second, which sets
// it within those bounds), how often the mouse tells where it is, and how far the hand strays
// from its path, in screen pixels.
const REACTION_MS = [200, 400];
const MOVE_MS = [150, 400];
const MOVE_PIXELS_PER_SECOND = [1200, 2000];
const REPORTS_PER_SECOND = [60, 125];
const TREMOR_PIXELS = 1;

// The hand's own choices, repeatable from a seed (mulberry32): a number in [low, high).
function handRandom(seed) {
    let state = seed >>> 0;
    return (low, high) => {
        state = (state + 0x6d2b79f5) >>> 0;
        let t = state;
        t = Math.imul(t ^ (t >>> 15), t | 1);
        t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
        return low + (((t ^ (t >>> 14)) >>> 0) / 2 ** 32) * (high - low);
    };
}

// The hand waits for itself (a reaction, the mouse's next report): a span of its own, never a
// guess at when the game does something.
const handWait = (ms) => new Promise((resolve) => setTimeout(resolve, Math.max(0, ms)));

// Puts the mouse on screen pixel (x, y) of the picture: a function of the two, for `page`.
async function mouseOnPicture(page) {
    const box = await page.evaluate(() => {
        const { left, top, width, height } = document.getElementById('screen')
            .getBoundingClientRect();
        return { left, top, width, height };
    });
    return (x, y) => page.mouse.move(box.left + ((x + 0.5) * box.width) / 640,
                                     box.top + ((y + 0.5) * box.height) / 480);
}

// Moves the mouse (`place`, from mouseOnPicture) from screen pixel `from` to `to` as a hand
// does: a minimum-jerk profile along a slight bow, reported at the mouse's own rate with a little
// tremor, and on `to` at the end. The page's wall clock runs `speed` times faster than the
// system's: the move's wall time is as much shorter. Stops early once `stopped()`.
async function moveHand(place, from, to, { random, speed, stopped }) {
    const [dx, dy] = [to.x - from.x, to.y - from.y];
    const length = Math.min(Math.max((1000 * Math.hypot(dx, dy)) /
                                     random(...MOVE_PIXELS_PER_SECOND), MOVE_MS[0]), MOVE_MS[1]);
    const bend = random(-0.1, 0.1);
    const period = 1000 / random(...REPORTS_PER_SECOND);
    const start = performance.now();
    for (let at = 0; at < length && !stopped();) {
        // Each report a little early or late, within the mouse's rates.
        at = Math.min(at + Math.min(Math.max(random(0.85, 1.15) * period,
                                             1000 / REPORTS_PER_SECOND[1]),
                                    1000 / REPORTS_PER_SECOND[0]), length);
        await handWait(start + at / speed - performance.now());
        const t = at / length;
        const s = t * t * t * (10 - 15 * t + 6 * t * t);
        const bow = bend * 4 * s * (1 - s);
        const tremor = () => (t < 1 ? Math.round(random(-TREMOR_PIXELS, TREMOR_PIXELS)) : 0);
        await place(Math.round(from.x + dx * s - dy * bow) + tremor(),
                    Math.round(from.y + dy * s + dx * bow) + tremor());
    }
}

// Plays the page by hand until `done` settles, as a person would: the hand rests on the middle
// of the picture, where the game's pointer starts, and each plim that the canvas shows is reached
// after the person's reaction from the moment it was first seen, by a move of the hand
// (moveHand), the nearest first. The reactions and moves are in the game's time: on the fast
// clock their wall time is as much shorter. `seed` makes the hand's choices.
export async function playByHand(page, done, { seed = 1 } = {}) {
    let over = false;
    const stop = () => {
        over = true;
    };
    done.then(stop, stop);
    const hand = { random: handRandom(seed), speed: page.wallSpeed, stopped: () => over };
    const place = await mouseOnPicture(page);
    let at = { x: 320, y: 240 };
    await place(at.x, at.y);
    const reacted = new Map();  // by test point: when the person has reacted to the plim there
    while (!over) {
        const shown = await plimsShown(page);
        const now = performance.now();
        const keys = new Set(shown.map((point) => point.join()));
        for (const key of reacted.keys()) {
            if (!keys.has(key)) {
                reacted.delete(key);
            }
        }
        for (const key of keys) {
            if (!reacted.has(key)) {
                reacted.set(key, now + hand.random(...REACTION_MS) / hand.speed);
            }
        }
        const targets = shown.filter(([x, y]) => x !== at.x || y !== at.y);
        if (targets.length === 0) {
            continue;
        }
        const distance = ([x, y]) => Math.hypot(x - at.x, y - at.y);
        const [x, y] = targets.reduce((nearest, point) =>
            distance(point) < distance(nearest) ? point : nearest);
        await handWait(reacted.get([x, y].join()) - performance.now());
        await moveHand(place, at, { x, y }, hand);
        at = { x, y };
    }
}

// How long a whole game may take to reach its final wait, on the system's clock.
export const GAME_MS = 300_000;

// The day's game in the page to its end, its final wait ended with a key; `byHand`: played by
// a person's hand until then. Gives its score once the page offers the game's replay.
export async function playDay(page, { byHand = false } = {}) {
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

// What `press()` makes the page download into `downloads`: its file's name and its text.
export async function downloaded(page, downloads, press) {
    const client = await page.createCDPSession();
    await client.send('Browser.setDownloadBehavior',
                      { behavior: 'allow', downloadPath: downloads, eventsEnabled: true });
    const finished = new Promise((resolve) => {
        client.on('Browser.downloadProgress', (progress) => {
            if (progress.state === 'completed' || progress.state === 'canceled') {
                resolve(progress.state);
            }
        });
    });
    const named = new Promise((resolve) => {
        client.on('Browser.downloadWillBegin', (begin) => resolve(begin.suggestedFilename));
    });
    await press();
    const name = await named;
    assert.equal(await finished, 'completed');
    return { name, text: readFileSync(join(downloads, name), 'utf8') };
}

// Whether the canvas shows a note's white frame from row 22, over the middle of the picture, as a
// replay watched does.
export function noted(pixels) {
    const white = (x, y) => [0, 1, 2].every((c) => pixels[(y * 640 + x) * 4 + c] === 255);
    return white(320, 22) && !white(320, 23) && white(320, 61);
}

// Runs `body(browser, server)` with a browser (`browserOptions` as startBrowser takes them) and
// a server of its own: the score server with the site when `serverOptions.board`, else a static
// one (serveSite); closes both.
export async function withBrowser(serverOptions, body, browserOptions = {}) {
    const server = serverOptions.board ? await serveWithBoard() : await serveSite(serverOptions);
    const { browser, close } = await startBrowser(browserOptions);
    try {
        return await body(browser, server);
    } finally {
        await close();
        await server.close();
    }
}
