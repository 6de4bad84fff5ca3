// Debian's chromium, headless, driven by puppeteer-core: found on PATH or
// named by ORVA_CHROMIUM, with a new empty profile of its own and none of
// the background traffic this machine's closed network refuses.
'use strict';

const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const puppeteer = require('puppeteer-core');

function findChromium() {
    if (process.env.ORVA_CHROMIUM) return process.env.ORVA_CHROMIUM;
    for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
        for (const dir of (process.env.PATH || '').split(path.delimiter)) {
            const candidate = path.join(dir, name);
            try {
                fs.accessSync(candidate, fs.constants.X_OK);
                return candidate;
            } catch {
                // not here
            }
        }
    }
    throw new Error('no chromium on PATH: install Debian’s chromium (scripts/install-deps) or set ORVA_CHROMIUM');
}

// A browser of the test's own; close() removes its profile.
async function launchBrowser(scratch) {
    const profile = fs.mkdtempSync(path.join(scratch || os.tmpdir(), 'chromium-profile-'));
    const args = [
        '--headless',
        '--disable-gpu',
        '--disable-quic',
        '--no-first-run',
        '--disable-background-networking',
        '--disable-component-update',
        '--disable-sync',
        `--user-data-dir=${profile}`,
    ];
    // Chromium refuses to start as root with its sandbox; only then is it
    // turned off (CI runs as root, the project's users do not).
    if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
    const browser = await puppeteer.launch({
        executablePath: findChromium(),
        headless: true,
        args,
        defaultViewport: { width: 1280, height: 800 },
    });
    const close = browser.close.bind(browser);
    browser.close = async () => {
        await close();
        fs.rmSync(profile, { recursive: true, force: true });
    };
    return browser;
}

module.exports = { launchBrowser, findChromium };
