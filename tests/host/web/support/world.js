// A test's world: a scratch folder of its own (home, documents, temporary
// files, the settings folder) that can be laid out again exactly as it was,
// so that a web session and the replay of its script start from the same
// place, at the same paths.
'use strict';

const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { execFileSync } = require('node:child_process');

class World {
    // language: the host's and the add-on's ("ita", "int", ...).
    constructor(name, language) {
        this.root = fs.mkdtempSync(path.join(os.tmpdir(), `orva-web-${name}-`));
        this.language = language;
        this.home = path.join(this.root, 'home');
        this.documents = path.join(this.home, 'Documents');
        this.tmp = path.join(this.root, 'tmp');
        this.settings = path.join(this.root, 'settings');
        this.downloads = path.join(this.root, 'downloads');
        this.updateServer = null;
    }

    // Everything as a new user of that language has it, with the automatic
    // check of each add-on's store off (it would start after the first
    // command, and answer at a moment of its own).
    reset(stores = ['OrvaSuiteLibrary_220']) {
        for (const dir of [this.home, this.tmp, this.settings, this.downloads])
            fs.rmSync(dir, { recursive: true, force: true });
        for (const dir of [this.documents, this.tmp, this.settings, this.downloads]) fs.mkdirSync(dir, { recursive: true });
        const env = { ...process.env, ORVA_SETTINGS_DIR: this.settings };
        const settings = process.env.ORVA_SETTINGS_EXE;
        for (const store of stores) {
            execFileSync(settings, ['--store', 'addon', store, 'set', 'Language_str', this.language], { env });
            execFileSync(settings, ['--store', 'addon', store, 'set', 'AutoUpdate', '0'], { env });
        }
    }

    remove() {
        fs.rmSync(this.root, { recursive: true, force: true });
    }
}

// Where the run's files go (screenshots, transcripts, the latency report).
function artifactsFolder() {
    const dir = process.env.ORVA_ARTIFACTS_DIR || path.join(os.tmpdir(), 'orva-web-artifacts');
    fs.mkdirSync(dir, { recursive: true });
    return dir;
}

module.exports = { World, artifactsFolder };
