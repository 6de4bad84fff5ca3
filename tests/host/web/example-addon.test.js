// The same page drives the example add-on of examples/hello-addon beside the
// library add-on, in one host: both menus in the menu bar (the example's
// under the next free number), the example's alert, its language dialog
// from the kit with seven rows and the menu it relabels, the library's
// About window and switch. The transcript is that of the saved script's replay.
'use strict';

const test = require('node:test');
const assert = require('node:assert');
const fs = require('node:fs');
const path = require('node:path');

const { launchBrowser } = require('./support/browser');
const { hostEnvironment, startWebHost, playScript } = require('./support/host');
const { HostPage } = require('./support/page');
const { World, artifactsFolder } = require('./support/world');

const kLibraryMenu = 32501;
const kHelloMenu = 32502;
const kLanguage = 32734;
const kStores = ['OrvaSuiteLibrary_220', 'HelloAddon_220'];

test('the page drives the example add-on beside the library add-on', { timeout: 240000 }, async () => {
    const world = new World('example', 'int');
    const artifacts = artifactsFolder();
    const browser = await launchBrowser(world.root);
    let host = null;
    try {
        world.reset(kStores);
        const env = hostEnvironment(world);
        const args = ['--addon', process.env.ORVA_LIBRARY_BUNDLE, '--addon', process.env.ORVA_HELLO_BUNDLE];
        host = await startWebHost(args, env);
        const page = new HostPage(await browser.newPage(), artifacts, 'example');
        await page.open(host.address);
        assert.deepStrictEqual(
            await page.page.$$eval('#menubar .menu-title', (e) => e.map((x) => x.textContent)),
            ['OrvaSuite Library', 'Hello', 'Session'],
        );

        // The greeting: an alert, its button pressed with the mouse.
        await page.pick(kHelloMenu, 1);
        await page.waitDialog('alert');
        await page.shoot(page.dialog('alert'), 'hello-alert');
        assert.match(await page.page.$eval(page.dialog('alert'), (e) => e.textContent), /Greetings so far in the OrvaSuite: 1/);
        await page.press('alert', 1);
        await page.until('host');

        // The kit's language dialog in the example: seven rows; Italian, OK.
        const before = (await page.menuItem(kHelloMenu, 1)).text;
        await page.pick(kHelloMenu, 2);
        await page.waitWindow(kLanguage, { modal: true });
        assert.strictEqual(await page.page.$$eval(`${page.window(kLanguage)} [data-row]`, (e) => e.length), 7);
        // A page loaded again meanwhile is shown everything again: the
        // menus, the modal window, which still blocks the rest.
        await page.page.reload();
        await page.page.waitForSelector('#menubar .menu');
        await page.waitWindow(kLanguage, { modal: true });
        assert.strictEqual(await page.page.$eval('#menubar', (e) => e.inert), true);
        await page.shoot(page.window(kLanguage), 'hello-language');
        await page.select(kLanguage, 3, 1);
        await page.page.waitForSelector(`${page.window(kLanguage)} [data-row="1"].selected`);
        await page.key('Enter');
        await page.waitClosed(kLanguage);
        await page.waitMenuText(kHelloMenu, 1, before);

        // The library beside it: its About window, then its switch (after
        // the first command, so that no automatic check starts).
        await page.pick(kLibraryMenu, 1);
        await page.waitWindow(32500, { modal: true });
        await page.key('Enter');
        await page.waitClosed(32500);
        await page.pick(kLibraryMenu, 4);
        await page.waitMenuChecked(kLibraryMenu, 4, true);

        const script = await page.saveScript(world.downloads);
        const replayed = path.join(world.root, 'session.script');
        fs.copyFileSync(script, replayed);
        fs.copyFileSync(script, path.join(artifacts, 'example.script'));
        await page.quit();
        assert.strictEqual(await host.exited, 0, host.err);

        world.reset(kStores);
        const replay = await playScript(replayed, args, env);
        fs.writeFileSync(path.join(artifacts, 'example-web.transcript'), host.out);
        fs.writeFileSync(path.join(artifacts, 'example-replay.transcript'), replay.out);
        assert.strictEqual(replay.code, 0, replay.err);
        assert.strictEqual(host.out, replay.out);
    } finally {
        if (host) await host.stop();
        await browser.close();
        world.remove();
    }
});
