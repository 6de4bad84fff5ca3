// The maker's update server played on 127.0.0.1: each request for the
// versions file gets the next outcome of a list, so that a session and the
// replay of its script meet the same answers in the same order.
'use strict';

const http = require('node:http');

const kVersionsPath = '/update_plugins/versions16.txt';
const kUpToDate = '* OrvaSuite\nOrvaSuiteLibrary 22.0.4.2200 (AC220) 03/08/2018\n';
const kUpdateAvailable = 'OrvaSuite 15/10/2018\nOrvaSuiteLibrary 22.0.5.2300 (AC220) 15/10/2018 ita int\n';

class UpdateServer {
    constructor() {
        this.outcomes = [];
        this.asked = 0;
        this.held = new Set();
        this.server = http.createServer((req, res) => this.answer(req, res));
    }

    async start() {
        await new Promise((resolve) => this.server.listen(0, '127.0.0.1', resolve));
        this.base = `http://127.0.0.1:${this.server.address().port}`;
    }

    // 'hold' (the answer's headers, then nothing until the client leaves),
    // 'update', 'up-to-date', 'close' (the connection closed unanswered).
    play(outcomes) {
        this.outcomes = outcomes;
        this.asked = 0;
    }

    answer(req, res) {
        if (req.url.split('?')[0] !== kVersionsPath) {
            res.writeHead(404).end();
            return;
        }
        const outcome = this.outcomes[this.asked++] || 'up-to-date';
        if (outcome === 'close') {
            req.socket.destroy();
            return;
        }
        res.writeHead(200, { 'Content-Type': 'text/plain' });
        if (outcome === 'hold') {
            res.write('');
            this.held.add(res);
            res.on('close', () => this.held.delete(res));
            return;
        }
        res.end(outcome === 'update' ? kUpdateAvailable : kUpToDate);
    }

    // Until a request is held: the check has reached the server.
    async waitHeld() {
        const deadline = Date.now() + 20000;
        while (this.held.size === 0 && Date.now() < deadline) await new Promise((r) => setTimeout(r, 20));
        if (this.held.size === 0) throw new Error('no request reached the update server');
    }

    async stop() {
        for (const res of this.held) res.socket.destroy();
        this.server.closeAllConnections();
        await new Promise((resolve) => this.server.close(resolve));
    }
}

module.exports = { UpdateServer };
