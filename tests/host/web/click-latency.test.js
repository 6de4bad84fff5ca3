// The benchmark of the page: the time from a click in the page to the
// window's change on the page, over the loopback WebSocket, through the
// host and the add-on (the language dialog's texts follow the row
// selected). Measured in the browser, reported as p50 and p95 in
// click-latency.txt among the files of the run; no goal is asserted here.
'use strict';

const test = require('node:test');
const assert = require('node:assert');
const fs = require('node:fs');
const path = require('node:path');

const { launchBrowser } = require('./support/browser');
const { hostEnvironment, startWebHost } = require('./support/host');
const { HostPage } = require('./support/page');
const { World, artifactsFolder } = require('./support/world');

const kClicks = 200;
const kWarmUp = 10;
// The 95th percentile the page is held to, over a loopback WebSocket.
const kGoalP95 = 20;

function percentile(sorted, p) {
    return sorted[Math.min(sorted.length - 1, Math.ceil((p / 100) * sorted.length) - 1)];
}

test('click to change in the page', { timeout: 240000 }, async () => {
    const world = new World('latency', 'int');
    world.reset();
    const browser = await launchBrowser(world.root);
    let host = null;
    try {
        host = await startWebHost(['--addon', process.env.ORVA_LIBRARY_BUNDLE], hostEnvironment(world));
        const page = new HostPage(await browser.newPage(), artifactsFolder(), 'latency');
        await page.open(host.address);
        await page.pick(32501, 2);
        await page.waitWindow(32734, { modal: true });

        // In the page itself: the click, then the first change of the text
        // that follows the selection.
        const times = await page.page.evaluate(async (clicks) => {
            const measured = [];
            for (let i = 0; i < clicks; ++i) {
                const win = document.querySelector('.window[data-resource="32734"]');
                const before = win.querySelector('[data-item="6"]').textContent;
                const row = win.querySelector(`[data-item="3"] [data-row="${(i % 2) + 1}"]`);
                const changed = new Promise((resolve) => {
                    const observer = new MutationObserver(() => {
                        const text = document.querySelector('.window[data-resource="32734"] [data-item="6"]');
                        if (text && text.textContent !== before) {
                            observer.disconnect();
                            resolve(performance.now());
                        }
                    });
                    observer.observe(document.getElementById('desktop'), { childList: true, subtree: true, characterData: true });
                });
                const start = performance.now();
                row.click();
                measured.push((await changed) - start);
            }
            return measured;
        }, kClicks + kWarmUp);
        await page.key('Escape');
        await page.waitClosed(32734);

        const sorted = times.slice(kWarmUp).sort((a, b) => a - b);
        // A figure, not a verdict of the test: the goal is told beside it.
        const p95 = percentile(sorted, 95);
        const report =
            `click to change in the page (language dialog, ${kClicks} clicks after ${kWarmUp} to warm up)\n` +
            `p50 ${percentile(sorted, 50).toFixed(2)} ms\n` +
            `p95 ${p95.toFixed(2)} ms (goal: under ${kGoalP95} ms, ${p95 < kGoalP95 ? 'met' : 'MISSED'})\n` +
            `max ${sorted[sorted.length - 1].toFixed(2)} ms\n`;
        fs.writeFileSync(path.join(artifactsFolder(), 'click-latency.txt'), report);
        console.log(report);
        await page.quit();
        assert.strictEqual(await host.exited, 0, host.err);
    } finally {
        if (host) await host.stop();
        await browser.close();
        world.remove();
    }
});
