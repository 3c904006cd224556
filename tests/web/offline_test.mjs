// The page as an installed app: the browser finds nothing against installing it
// (Page.getInstallabilityErrors), a service worker controls it after a reload, and with the
// network cut a reload shows the title card and a tap starts the opening. A new build served at
// the same address replaces the old one's cache at the next visit, and the page then comes
// whole from the new build. The player's settings stay across a reload, and the address's scale
// wins for its run without changing them.

import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { cpSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { test } from 'node:test';

import { openPage, site, waitForEvent, waitForState, withBrowser } from './harness.mjs';

const PHONE = { width: 844, height: 390, deviceScaleFactor: 3, isMobile: true, hasTouch: true,
                isLandscape: true };
const source = (path) => fileURLToPath(new URL(`../../${path}`, import.meta.url));

async function controlled(page) {
    await page.waitForFunction(() => navigator.serviceWorker.controller !== null);
}

async function reload(page) {
    await page.reload();
    await page.waitForFunction(() => document.documentElement.dataset.plim === 'ready');
}

async function cacheNames(page) {
    return page.evaluate(() => caches.keys());
}

async function tapPicture(page) {
    const box = await page.evaluate(() => document.getElementById('screen')
        .getBoundingClientRect().toJSON());
    await page.touchscreen.tap(box.x + box.width / 2, box.y + box.height / 2);
}

// Another build of the site: a copy with one file changed, its service worker written by the
// build's own step, which names the cache after the content.
function anotherBuild() {
    const directory = mkdtempSync(join(tmpdir(), 'plim-site-'));
    cpSync(site(), directory, { recursive: true });
    const page = join(directory, 'index.html');
    writeFileSync(page, readFileSync(page, 'utf8')
        .replace('<head>', '<head>\n<meta name="plim-build" content="second">'));
    const files = [...readFileSync(join(site(), 'service_worker.js'), 'utf8')
        .match(/^const FILES = \[(.*)\];$/m)[1].matchAll(/'([^']+)'/g)].map((match) => match[1]);
    execFileSync('cmake', [`-DSITE=${directory}`, `-DFILES=${files.join('|')}`,
                           `-DSOURCE=${source('src/hosts/web/site/service_worker.js')}`,
                           `-DOUTPUT=${join(directory, 'service_worker.js')}`,
                           '-P', source('src/hosts/web/service_worker.cmake')]);
    return directory;
}

test('installable, controlled by its service worker, and playing without the network',
     async () => {
    await withBrowser({}, async (browser, server) => {
        const page = await openPage(browser, server, 'clock=12:00:00.00', { viewport: PHONE });
        await waitForState(page, 'ready');
        const session = await page.createCDPSession();
        const { installabilityErrors } = await session.send('Page.getInstallabilityErrors');
        assert.deepEqual(installabilityErrors, []);
        await controlled(page);
        await reload(page);
        assert.ok(await page.evaluate(() => navigator.serviceWorker.controller !== null),
                  'no service worker controls the page after a reload');

        await session.send('Network.enable');
        await session.send('Network.emulateNetworkConditions',
                           { offline: true, latency: 0, downloadThroughput: -1,
                             uploadThroughput: -1 });
        await reload(page);
        await tapPicture(page);
        await waitForState(page, 'running');
        await waitForEvent(page, (event) => event.ev === 'phase' && event.name === 'opening');
        assert.deepEqual(page.errors, []);
    });
});

test('a new build replaces the cache of the old one at the next visit', async () => {
    const second = anotherBuild();
    try {
        await withBrowser({}, async (browser, server) => {
            const page = await openPage(browser, server, '');
            await waitForState(page, 'ready');
            await controlled(page);
            const [first] = await cacheNames(page);
            assert.deepEqual(await cacheNames(page), [first]);

            server.serveFrom(second);
            await page.reload();
            // The old build serves this visit until the new one has kept its files and takes
            // over; the page then starts again from the new build alone.
            await page.waitForFunction(
                () => document.querySelector('meta[name="plim-build"]') !== null &&
                      document.documentElement.dataset.plim === 'ready');
            await page.waitForFunction(
                async (old) => {
                    const names = await caches.keys();
                    return names.length === 1 && names[0] !== old;
                }, {}, first);
            assert.deepEqual(page.errors, []);
        });
    } finally {
        rmSync(second, { recursive: true, force: true });
    }
});

test('the settings stay across a reload; the address chooses the scale for its run only',
     async () => {
    await withBrowser({}, async (browser, server) => {
        const page = await openPage(browser, server, 'clock=12:00:00.00');
        await waitForState(page, 'ready');
        const settings = () => page.evaluate(() => localStorage.getItem('plim-settings') || '');
        const scaled = () => page.evaluate(() => ({
            pressed: document.getElementById('scale').getAttribute('aria-pressed'),
            smooth: document.getElementById('screen').classList.contains('smooth'),
        }));
        assert.deepEqual(await scaled(), { pressed: 'false', smooth: true });
        // The program keeps the choice with the other settings.
        await page.click('#scale');
        await page.waitForFunction(() => /^scale=whole$/m.test(localStorage.getItem('plim-settings')));

        // M in a game turns the sound off, and the choice is kept with the scale.
        await page.click('#play');
        await waitForEvent(page, (event) => event.ev === 'phase' && event.name === 'opening');
        await page.keyboard.press('KeyM');
        await page.waitForFunction(() => /^sound=off$/m.test(localStorage.getItem('plim-settings')));
        assert.match(await settings(), /^scale=whole$/m);

        await reload(page);
        assert.deepEqual(await scaled(), { pressed: 'true', smooth: false });
        // The next game starts without sound: M turns it on again.
        await page.click('#play');
        await waitForEvent(page, (event) => event.ev === 'phase' && event.name === 'opening');
        await page.keyboard.press('KeyM');
        await page.waitForFunction(() => /^sound=on$/m.test(localStorage.getItem('plim-settings')));

        await page.goto(server.url + '?scale=fit');
        await waitForState(page, 'ready');
        assert.deepEqual(await scaled(), { pressed: 'false', smooth: true });
        assert.match(await settings(), /^scale=whole$/m);
        assert.deepEqual(page.errors, []);
    });
});
