// The input controls in the page, on the example add-on's settings window
// beside the library add-on (and the input probe's real-number field): a
// name typed with quotes and "${", Tab from control to control and round
// the window, a radio group's arrow keys, a pop-up's row, a check box
// ticked with Space and with a click on its text (the add-on greys out and
// back the count's field at once), a whole number that is no number and one
// outside the range (the host's alert, the field keeping its value, the
// Enter's click stopped), Enter that commits and presses OK, Escape that
// drops what was typed, the values kept by the add-on. A picture of each
// window is kept; the host's transcript must be that of the saved script's
// replay.
'use strict';

const test = require('node:test');
const assert = require('node:assert');
const fs = require('node:fs');
const path = require('node:path');

const { launchBrowser } = require('./support/browser');
const { hostEnvironment, startWebHost, playScript } = require('./support/host');
const { HostPage } = require('./support/page');
const { World, artifactsFolder } = require('./support/world');

const kHelloMenu = 32502;
const kProbeMenu = 32503;
const kSettings = 32520;
const kShare = 32610;
const kStores = ['OrvaSuiteLibrary_220', 'HelloAddon_220', 'ProbeInputSound_220'];

// The settings window's items.
const kName = 5;
const kWords = [6, 7, 8];
const kSignOff = 10;
const kShowCount = 12;
const kEveryLabel = 13;
const kEvery = 14;

const kTypedName = 'Anna "${HOME}"';

async function settings(page, host) {
    await page.pick(kHelloMenu, 4);
    await page.waitWindow(kSettings, { modal: true });
    await page.shoot(page.window(kSettings), 'settings');
    assert.deepStrictEqual(await page.controlState(kSettings, kName), { value: '', checked: false, disabled: false, focused: false });
    assert.strictEqual((await page.controlState(kSettings, kWords[0])).checked, true);
    assert.strictEqual((await page.controlState(kSettings, kSignOff)).value, 'No sign-off');
    assert.strictEqual((await page.controlState(kSettings, kShowCount)).checked, true);
    assert.strictEqual((await page.controlState(kSettings, kEvery)).value, '1');

    // A name with a quote and what a script would read as a variable; Tab
    // leaves the field with it, to the radio group's chosen button.
    await page.typeInto(kSettings, kName, kTypedName);
    await page.key('Tab');
    await host.waitOut('type 5 "Anna \\"$${HOME}\\""');
    assert.strictEqual(await page.focused(), kWords[0]);
    await page.waitControl(kSettings, kName, { value: kTypedName });

    // The arrow key chooses the next button of the group; the host's answer,
    // which draws the group anew, keeps the focus there.
    await page.markControl(kSettings, kWords[1]);
    await page.key('ArrowRight');
    await host.waitOut('select 7');
    await page.waitRedrawn(kSettings, kWords[1]);
    await page.waitControl(kSettings, kWords[1], { checked: true, focused: true });
    assert.strictEqual((await page.controlState(kSettings, kWords[0])).checked, false);

    // Tab to the pop-up; the arrow key chooses its next row, which it shows.
    await page.key('Tab');
    assert.strictEqual(await page.focused(), kSignOff);
    await page.key('ArrowDown');
    await host.waitOut('select 10 2');
    await page.waitControl(kSettings, kSignOff, { value: 'Best wishes' });

    // Space clears the check box: the add-on greys out the count at once;
    // a click on the box's text ticks it again.
    await page.key('Tab');
    assert.strictEqual(await page.focused(), kShowCount);
    await page.markControl(kSettings, kShowCount);
    await page.key('Space');
    await host.waitOut('uncheck 12');
    await page.waitControl(kSettings, kEvery, { disabled: true });
    await page.waitRedrawn(kSettings, kShowCount);
    await page.waitControl(kSettings, kShowCount, { checked: false, focused: true });
    assert.ok(await page.page.$eval(page.item(kSettings, kEveryLabel), (e) => e.classList.contains('disabled')));
    await page.page.click(`${page.item(kSettings, kShowCount)} .line`);
    await host.waitOut('check 12');
    await page.waitControl(kSettings, kEvery, { disabled: false });

    // What is no whole number: the host's alert, the field keeping its value.
    await page.typeInto(kSettings, kEvery, 'abc');
    await page.key('Tab');
    await page.waitDialog('alert');
    assert.match(await page.page.$eval(page.dialog('alert'), (e) => e.textContent), /“abc” is not a whole number\./);
    await page.waitControl(kSettings, kEvery, { value: '1' });
    await page.shoot(page.dialog('alert'), 'not-a-number');
    await page.press('alert', 1);
    await page.until('window');

    // Outside the range, with Enter: the alert stops the OK that Enter
    // would have pressed.
    await page.typeInto(kSettings, kEvery, '42');
    await page.key('Enter');
    await page.waitDialog('alert');
    const alert = await page.page.$eval(page.dialog('alert'), (e) => e.textContent);
    assert.match(alert, /“42” is outside the range of this field\./);
    assert.match(alert, /Type a whole number from 1 to 10\. The field keeps “1”\./);
    await page.key('Enter');
    await page.until('window');
    await page.waitControl(kSettings, kEvery, { value: '1' });

    // A number it takes, with Enter: the value, then OK.
    await page.typeInto(kSettings, kEvery, '7');
    await page.key('Enter');
    await page.waitClosed(kSettings);
    await host.waitOut('click 1');

    // The greeting says what was set; the window shows it again.
    await page.pick(kHelloMenu, 1);
    await page.waitDialog('alert');
    const greeting = await page.page.$eval(page.dialog('alert'), (e) => e.textContent);
    assert.ok(greeting.includes(`Good day, ${kTypedName}, from an add-on built with the OrvaSuite kit!`), greeting);
    assert.ok(greeting.includes('Best wishes'), greeting);
    await page.press('alert', 1);
    await page.until('host');
    await page.pick(kHelloMenu, 4);
    await page.waitWindow(kSettings, { modal: true });
    await page.waitControl(kSettings, kName, { value: kTypedName });
    assert.strictEqual((await page.controlState(kSettings, kWords[1])).checked, true);
    assert.strictEqual((await page.controlState(kSettings, kSignOff)).value, 'Best wishes');
    assert.strictEqual((await page.controlState(kSettings, kEvery)).value, '7');
    await page.shoot(page.window(kSettings), 'settings-kept');

    // Tab goes round the window: from its last control to its first.
    await page.page.focus(page.control(kSettings, kEvery));
    await page.key('Tab');
    assert.strictEqual(await page.focused(), 1);

    // A text larger than the host takes from the page is not sent (it would
    // end the connection): the page says so, and the field shows its value.
    await page.page.$eval(page.control(kSettings, kName), (e) => {
        e.value = 'x'.repeat(70000);
        e.dispatchEvent(new Event('change'));
    });
    await page.page.waitForFunction(() => document.getElementById('status').textContent.includes('too large'));
    await page.waitControl(kSettings, kName, { value: kTypedName });

    // Escape is Cancel, and what was being typed is dropped.
    await page.typeInto(kSettings, kName, 'Bob');
    await page.key('Escape');
    await page.waitClosed(kSettings);
    assert.ok(!host.out.includes('Bob'), host.out);
}

// A real number typed with a decimal comma shows as the field keeps it,
// and the text the add-on works out from it changes at once.
async function share(page, host) {
    await page.pick(kProbeMenu, 1);
    await page.waitWindow(kShare, { modal: true });
    const before = await page.itemText(kShare, 14);
    await page.typeInto(kShare, 5, '12,345');
    await page.key('Tab');
    await host.waitOut('type 5 "12,345"');
    await page.waitControl(kShare, 5, { value: '12.35' });
    await page.waitItemChange(kShare, 14, before);
    await page.shoot(page.window(kShare), 'share');
    await page.click(kShare, 1);
    await page.waitClosed(kShare);
}

test('the input controls in the page, typed, ticked and chosen', { timeout: 240000 }, async () => {
    const world = new World('inputs', 'int');
    const artifacts = artifactsFolder();
    const browser = await launchBrowser(world.root);
    let host = null;
    try {
        world.reset(kStores);
        const env = hostEnvironment(world);
        const args = [
            '--addon',
            process.env.ORVA_LIBRARY_BUNDLE,
            '--addon',
            process.env.ORVA_HELLO_BUNDLE,
            '--addon',
            process.env.ORVA_INPUT_PROBE_BUNDLE,
        ];
        host = await startWebHost(args, env);
        const page = new HostPage(await browser.newPage(), artifacts, 'inputs');
        await page.open(host.address);
        await settings(page, host);
        await share(page, host);

        const script = await page.saveScript(world.downloads);
        const replayed = path.join(world.root, 'session.script');
        fs.copyFileSync(script, replayed);
        fs.copyFileSync(script, path.join(artifacts, 'inputs.script'));
        await page.quit();
        assert.strictEqual(await host.exited, 0, host.err);
        assert.deepStrictEqual(page.errors, []);

        world.reset(kStores);
        const replay = await playScript(replayed, args, env);
        fs.writeFileSync(path.join(artifacts, 'inputs-web.transcript'), host.out);
        fs.writeFileSync(path.join(artifacts, 'inputs-replay.transcript'), replay.out);
        assert.strictEqual(replay.code, 0, replay.err);
        assert.strictEqual(host.out, replay.out);
    } finally {
        if (host) await host.stop();
        await browser.close();
        world.remove();
    }
});
