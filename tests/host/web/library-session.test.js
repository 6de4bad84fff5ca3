// Every menu command of the library add-on, clicked and typed in the page
// as a person would, in Italian and in English: the About window and a
// guide, the language dialog (a row clicked, the arrow keys, Escape, Enter,
// the menu relabelled at once), the automatic check's mark, the update check
// against a loopback server (the checking window and its Cancel, an update
// found while the page waits, a failure's alert), the Information window
// with its save dialog and the replace question. A picture of each window
// is kept; the host's transcript of the session must be the transcript of
// the script the page saved, played by orva-host --script.
'use strict';

const test = require('node:test');
const assert = require('node:assert');
const fs = require('node:fs');
const path = require('node:path');

const { launchBrowser } = require('./support/browser');
const { hostEnvironment, startWebHost, playScript } = require('./support/host');
const { HostPage } = require('./support/page');
const { UpdateServer } = require('./support/updateServer');
const { World, artifactsFolder } = require('./support/world');

const kAbout = 32500;
const kInformation = 32501;
const kLanguage = 32734;
const kUpdates = 32755;
const kOutcomes = ['update', 'close', 'hold'];

// The menu the add-on registers in a language (32500 plus its index).
const kMenu = { ita: 32500, int: 32501 };
// The row of the language dialog that is not the language in use.
const kOtherRow = { ita: 2, int: 1 };
const kOwnRow = { ita: 1, int: 2 };

async function session(hostPage, language, updates) {
    const menu = kMenu[language];

    // About: a guide opened from its button, then Enter for OK.
    await hostPage.pick(menu, 1);
    await hostPage.waitWindow(kAbout, { modal: true });
    await hostPage.shoot(hostPage.window(kAbout), 'about');
    await hostPage.click(kAbout, 6);
    await hostPage.page.waitForFunction(() => document.getElementById('status').textContent.includes('.pdf'));
    await hostPage.key('Enter');
    await hostPage.waitClosed(kAbout);

    // Language: another row shows the dialog's texts in that language at
    // once; Escape cancels.
    await hostPage.pick(menu, 2);
    await hostPage.waitWindow(kLanguage, { modal: true });
    await hostPage.shoot(hostPage.window(kLanguage), 'language');
    const explanation = await hostPage.itemText(kLanguage, 6);
    await hostPage.select(kLanguage, 3, kOtherRow[language]);
    await hostPage.waitItemChange(kLanguage, 6, explanation);
    await hostPage.key('Escape');
    await hostPage.waitClosed(kLanguage);
    assert.strictEqual((await hostPage.menuItem(menu, 1)).text.length > 0, true);

    // Again, with the keyboard: the arrow moves the selection, Enter is OK,
    // and the menu's texts change at once to the other language.
    const about = (await hostPage.menuItem(menu, 1)).text;
    await hostPage.pick(menu, 2);
    await hostPage.waitWindow(kLanguage, { modal: true });
    await hostPage.page.focus(`${hostPage.window(kLanguage)} [data-item="3"]`);
    await hostPage.key(kOtherRow[language] > kOwnRow[language] ? 'ArrowDown' : 'ArrowUp');
    await hostPage.page.waitForSelector(`${hostPage.window(kLanguage)} [data-row="${kOtherRow[language]}"].selected`);
    await hostPage.key('Enter');
    await hostPage.waitClosed(kLanguage);
    await hostPage.waitMenuText(menu, 1, about);

    // And back, clicking OK.
    await hostPage.pick(menu, 2);
    await hostPage.waitWindow(kLanguage, { modal: true });
    await hostPage.select(kLanguage, 3, kOwnRow[language]);
    await hostPage.page.waitForSelector(`${hostPage.window(kLanguage)} [data-row="${kOwnRow[language]}"].selected`);
    await hostPage.click(kLanguage, 1);
    await hostPage.waitClosed(kLanguage);
    await hostPage.page.waitForFunction(
        (m, text) => window.orvaMenus.find((x) => x.number === m).items[0].text === text,
        {},
        menu,
        about,
    );

    // The automatic check's mark, off and on and off again (it was off).
    await hostPage.pick(menu, 4);
    await hostPage.waitMenuChecked(menu, 4, true);
    await hostPage.pick(menu, 4);
    await hostPage.waitMenuChecked(menu, 4, false);

    // An update, found while the page waits: the window changes by itself.
    await hostPage.pick(menu, 3);
    await hostPage.waitWindow(kUpdates);
    // Its Download button shows once the result is in.
    await hostPage.page.waitForSelector(`${hostPage.window(kUpdates)} [data-item="5"]`);
    await hostPage.shoot(hostPage.window(kUpdates), 'update-available');
    await hostPage.closeBox(kUpdates);
    await hostPage.waitClosed(kUpdates);

    // A failure: its alert comes while the page waits; Enter presses OK.
    await hostPage.pick(menu, 3);
    await hostPage.waitDialog('alert');
    await hostPage.shoot(hostPage.dialog('alert'), 'update-failure');
    await hostPage.key('Enter');
    await hostPage.until('host');
    await hostPage.waitClosed(kUpdates);

    // Check for updates while the server keeps its answer back: the checking
    // window, and its Cancel. Last of the three: a replay may cancel before
    // its request has left, and no later check may depend on its answer.
    await hostPage.pick(menu, 3);
    await hostPage.waitWindow(kUpdates);
    await hostPage.shoot(hostPage.window(kUpdates), 'update-checking');
    await updates.waitHeld();
    await hostPage.click(kUpdates, 2);
    await hostPage.waitClosed(kUpdates);

    assert.strictEqual(updates.asked, 3);

    // Information: the report saved through the save dialog, then saved again
    // under the same name: the replace question, Escape (back to the save
    // dialog), then Replace.
    await hostPage.pick(menu, 5);
    await hostPage.waitWindow(kInformation, { modal: true });
    await hostPage.shoot(hostPage.window(kInformation), 'information');
    await hostPage.click(kInformation, 16);
    await hostPage.waitDialog('save');
    await hostPage.shoot(hostPage.dialog('save'), 'save');
    await hostPage.typeName('report.txt');
    await hostPage.key('Enter');
    await hostPage.until('window');
    await hostPage.click(kInformation, 16);
    await hostPage.waitDialog('save');
    await hostPage.typeName('report.txt');
    await hostPage.press('save', 1);
    await hostPage.waitDialog('replace');
    await hostPage.shoot(hostPage.dialog('replace'), 'replace');
    await hostPage.key('Escape');
    await hostPage.waitDialog('save');
    await hostPage.typeName('report.txt');
    await hostPage.key('Enter');
    await hostPage.waitDialog('replace');
    await hostPage.press('replace', 1);
    await hostPage.until('window');
    await hostPage.key('Enter');
    await hostPage.waitClosed(kInformation);
}

// The page's own words are the host's, in the host's language.
const kSessionMenu = { ita: 'Sessione', int: 'Session' };

for (const language of ['ita', 'int']) {
    test(`every command of the library add-on in the page, ${language}`, { timeout: 240000 }, async () => {
        const world = new World(`library-${language}`, language);
        const updates = new UpdateServer();
        await updates.start();
        world.updateServer = updates.base;
        const artifacts = artifactsFolder();
        const browser = await launchBrowser(world.root);
        let host = null;
        try {
            world.reset();
            updates.play(kOutcomes);
            const env = hostEnvironment(world);
            const args = ['--addon', process.env.ORVA_LIBRARY_BUNDLE];
            host = await startWebHost(args, env);
            const hostPage = new HostPage(await browser.newPage(), artifacts, `library-${language}`);
            await hostPage.open(host.address);
            assert.strictEqual(
                await hostPage.page.$eval('[data-menu="session"] .menu-title', (e) => e.textContent),
                kSessionMenu[language],
            );
            await session(hostPage, language, updates);
            const script = await hostPage.saveScript(world.downloads);
            await hostPage.quit();
            assert.strictEqual(await host.exited, 0, host.err);
            assert.deepStrictEqual(hostPage.errors, []);
            const report = fs.readFileSync(path.join(world.documents, 'report.txt'), 'utf8');
            assert.match(report, /OrvaSuiteLibrary/);

            // The replay: the same world, the same answers of the server.
            const replayed = path.join(world.root, 'session.script');
            fs.copyFileSync(script, replayed);
            fs.copyFileSync(script, path.join(artifacts, `library-${language}.script`));
            fs.writeFileSync(path.join(artifacts, `library-${language}-web.transcript`), host.out);
            world.reset();
            updates.play(kOutcomes);
            const replay = await playScript(replayed, args, env);
            fs.writeFileSync(path.join(artifacts, `library-${language}-replay.transcript`), replay.out);
            assert.strictEqual(replay.code, 0, replay.err);
            assert.strictEqual(host.out, replay.out);
        } finally {
            if (host) await host.stop();
            await browser.close();
            await updates.stop();
            world.remove();
        }
    });
}
