// SIGTERM during a web session ends the host as q does, whatever it is
// doing: here a modal window waits for the page. The window closes with no
// item, the add-on ends, the host exits with 143 and says nothing more;
// the page is told the host has ended, and the server is gone.
'use strict';

const test = require('node:test');
const assert = require('node:assert');
const net = require('node:net');

const { launchBrowser } = require('./support/browser');
const { hostEnvironment, startWebHost } = require('./support/host');
const { HostPage } = require('./support/page');
const { World, artifactsFolder } = require('./support/world');

const kAbout = 32500;
// What the page says once told that the host has ended.
const kEnded = 'orva-host has ended: this page drives nothing any more.';

// Whether anything still listens on the port of 127.0.0.1.
function listens(port) {
    return new Promise((resolve) => {
        const socket = net.connect({ host: '127.0.0.1', port });
        socket.on('connect', () => {
            socket.destroy();
            resolve(true);
        });
        socket.on('error', () => resolve(false));
    });
}

// The promise's value, or a failure once the time is up.
function within(promise, ms, what) {
    let timer;
    const late = new Promise((_, reject) => {
        timer = setTimeout(() => reject(new Error(what)), ms);
    });
    return Promise.race([promise, late]).finally(() => clearTimeout(timer));
}

test('SIGTERM during a web session ends the host as q does', { timeout: 120000 }, async () => {
    const world = new World('signals', 'int');
    world.reset();
    const browser = await launchBrowser(world.root);
    let host = null;
    try {
        host = await startWebHost(['--addon', process.env.ORVA_LIBRARY_BUNDLE], hostEnvironment(world));
        const page = new HostPage(await browser.newPage(), artifactsFolder(), 'signals');
        await page.open(host.address);
        await page.pick(32501, 1);
        await page.waitWindow(kAbout, { modal: true });
        host.child.kill('SIGTERM');
        assert.strictEqual(await within(host.exited, 20000, 'the host did not end at SIGTERM'), 143, host.err);
        assert.match(host.out, /Window 32500 “About OrvaSuite Library” closed\.\n/);
        assert.ok(!/orva-host:/.test(host.err.replace(/^orva-host: the add-ons’ windows are at .*\n/, '')), host.err);
        await page.until('over');
        assert.strictEqual(await page.page.$eval('#status', (e) => e.textContent), kEnded);
        assert.strictEqual(await page.page.$eval(page.window(kAbout), () => true).catch(() => false), false);
        assert.strictEqual(await listens(host.port), false);
    } finally {
        if (host) await host.stop();
        await browser.close();
        world.remove();
    }
});
