// Lighthouse's audit of the page on a plain static server, as a phone and as a desktop computer
// see it: 100 in performance, accessibility, best practices and SEO. Lighthouse simulates the
// phone's network and processor from what it measured of the page's loading; ctest runs this test
// alone, so that nothing else on the machine lengthens what it measures.
//
// Each report is left in the artifacts (lighthouse-phone.json, lighthouse-desktop.json).

import assert from 'node:assert/strict';
import { writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { test } from 'node:test';
import { pathToFileURL } from 'node:url';

import { artifacts, withBrowser } from './harness.mjs';

const CATEGORIES = ['performance', 'accessibility', 'best-practices', 'seo'];

function lighthouseModule(path) {
    return import(pathToFileURL(join(process.env.PLIM_NODE_MODULES, 'lighthouse', ...path)).href);
}

// What kept a category under 100: its audits that scored less, with what they measured.
function shortfalls(report, category) {
    return report.categories[category].auditRefs
        .filter((ref) => ref.weight > 0)
        .map((ref) => report.audits[ref.id])
        .filter((audit) => audit.score !== null && audit.score < 1)
        .map((audit) => `${audit.id}: ${audit.score} ${audit.displayValue ?? ''}`.trim());
}

test('Lighthouse gives the page 100 in each category, as a phone and as a desktop', async () => {
    const { default: lighthouse } = await lighthouseModule(['core', 'index.js']);
    const { default: desktopConfig } =
        await lighthouseModule(['core', 'config', 'desktop-config.js']);
    await withBrowser({ isolated: false }, async (browser, server) => {
        const port = Number(new URL(browser.wsEndpoint()).port);
        for (const { device, config } of [{ device: 'phone', config: undefined },
                                          { device: 'desktop', config: desktopConfig }]) {
            const result = await lighthouse(server.url, {
                port, output: 'json', logLevel: 'error', onlyCategories: CATEGORIES,
            }, config);
            writeFileSync(join(artifacts(), `lighthouse-${device}.json`), result.report);
            const report = result.lhr;
            assert.equal(report.runtimeError, undefined, `${device}: ${report.runtimeError?.message}`);
            for (const category of CATEGORIES) {
                assert.equal(report.categories[category].score, 1,
                             `${device}, ${category}: ${shortfalls(report, category).join('; ')}`);
            }
        }
    });
});
