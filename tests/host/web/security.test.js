// The page's server admits only the page it served, to whoever was given its
// address: each rule of the README's security paragraph, tried against a
// real orva-host --web on 127.0.0.1.
'use strict';

const test = require('node:test');
const assert = require('node:assert');
const fs = require('node:fs');
const http = require('node:http');
const path = require('node:path');
const WebSocket = require('ws');

const { launchBrowser } = require('./support/browser');
const { hostEnvironment, startWebHost } = require('./support/host');
const { HostPage } = require('./support/page');
const { World, artifactsFolder } = require('./support/world');

// A GET with the headers given, as a raw client sends them.
function get(port, target, headers) {
    return new Promise((resolve, reject) => {
        const req = http.request({ host: '127.0.0.1', port, path: target, headers, setHost: false }, (res) => {
            let body = '';
            res.setEncoding('utf8');
            res.on('data', (d) => (body += d));
            res.on('end', () => resolve({ status: res.statusCode, headers: res.headers, body }));
        });
        req.on('error', reject);
        req.end();
    });
}

// A WebSocket to /ws: 'open' with the first message, or the refusal's status.
function connect(port, target, headers) {
    return new Promise((resolve) => {
        const ws = new WebSocket(`ws://127.0.0.1:${port}${target}`, { headers, setHost: false });
        ws.on('unexpected-response', (req, res) => resolve({ refused: res.statusCode }));
        ws.on('error', (e) => resolve({ error: e.message }));
        ws.on('message', (data) => resolve({ open: true, first: JSON.parse(String(data)), ws }));
        ws.on('close', (code) => resolve({ closed: code }));
    });
}

test('the page server refuses what is not its own page', { timeout: 120000 }, async (t) => {
    const world = new World('security', 'int');
    world.reset();
    const host = await startWebHost(['--addon', process.env.ORVA_LIBRARY_BUNDLE], hostEnvironment(world));
    const { port } = host;
    const token = new URL(host.address).searchParams.get('token');
    const own = `127.0.0.1:${port}`;
    try {
        await t.test('the address carries a token of 128 bits, as hexadecimal digits', () => {
            assert.match(token, /^[0-9a-f]{32}$/);
        });

        await t.test('the page is served with its token, and nothing runs or loads from elsewhere', async () => {
            const page = await get(port, `/?token=${token}`, { Host: own });
            assert.strictEqual(page.status, 200);
            assert.match(page.body, /<script src="page\.js\?token=/);
            assert.match(page.headers['content-security-policy'], /default-src 'none'; script-src 'self'/);
            assert.strictEqual(page.headers['referrer-policy'], 'no-referrer');
            assert.strictEqual(page.headers['x-frame-options'], 'DENY');
        });

        await t.test('a request without the token, or with a wrong one, is refused', async () => {
            const wrong = token.slice(0, -1) + (token.endsWith('0') ? '1' : '0');
            for (const target of ['/', '/page.js', '/script', '/font/0', `/?token=${wrong}`, `/?token=${token}x`, '/?token=']) {
                const answer = await get(port, target, { Host: own });
                assert.strictEqual(answer.status, 403, target);
                assert.doesNotMatch(answer.body, /<script|function|menu/, target);
            }
            const ws = await connect(port, '/ws', { Host: own, Origin: `http://${own}` });
            assert.strictEqual(ws.refused, 403);
        });

        await t.test('a Host that is not the loopback address and port is refused (DNS rebinding)', async () => {
            for (const hostHeader of ['evil.example', `evil.example:${port}`, '127.0.0.1', `127.0.0.1:${port + 1}`, `0.0.0.0:${port}`]) {
                const answer = await get(port, `/?token=${token}`, { Host: hostHeader });
                assert.strictEqual(answer.status, 403, hostHeader);
                assert.doesNotMatch(answer.body, /<script/);
            }
            assert.strictEqual((await get(port, `/?token=${token}`, { Host: `localhost:${port}` })).status, 200);
        });

        await t.test('a WebSocket from another origin is refused', async () => {
            for (const origin of ['http://evil.example', `http://localhost:${port + 1}`, `https://${own}`, 'null', undefined]) {
                const headers = { Host: own };
                if (origin !== undefined) headers.Origin = origin;
                const ws = await connect(port, `/ws?token=${token}`, headers);
                assert.strictEqual(ws.refused, 403, String(origin));
            }
        });

        await t.test('one page drives the host at a time: a second is told so', async () => {
            const first = await connect(port, `/ws?token=${token}`, { Host: own, Origin: `http://${own}` });
            assert.strictEqual(first.first.type, 'hello');
            const second = await connect(port, `/ws?token=${token}`, { Host: own, Origin: `http://${own}` });
            assert.strictEqual(second.first.type, 'busy');
            assert.match(second.first.text, /Another page already drives this orva-host/);
            await new Promise((resolve) => second.ws.on('close', (code) => resolve(assert.strictEqual(code, 1008))));
            // Once the first page has gone, a page may drive the host again.
            first.ws.close();
            await new Promise((r) => first.ws.on('close', r));
            let again;
            for (let tries = 0; tries < 50; ++tries) {
                again = await connect(port, `/ws?token=${token}`, { Host: own, Origin: `http://${own}` });
                if (again.first && again.first.type === 'hello') break;
                await new Promise((r) => setTimeout(r, 50));
            }
            assert.strictEqual(again.first.type, 'hello');
            again.ws.close();
            await new Promise((r) => again.ws.on('close', r));
        });

        await t.test('the second page of a browser shows that another one drives the host', async () => {
            const browser = await launchBrowser(world.root);
            try {
                const first = new HostPage(await browser.newPage(), artifactsFolder(), 'security');
                await first.open(host.address);
                const second = await browser.newPage();
                await second.goto(host.address);
                await second.waitForFunction(() => document.body.dataset.active === 'over');
                const shown = await second.$eval('#status', (e) => e.textContent);
                assert.match(shown, /Another page already drives this orva-host/);
                assert.strictEqual(await second.$eval('#menubar', (e) => e.inert), true);
            } finally {
                await browser.close();
            }
        });

        await t.test('a text with markup in it shows as the text it is', async () => {
            const browser = await launchBrowser(world.root);
            try {
                const page = new HostPage(await browser.newPage(), artifactsFolder(), 'security');
                await page.open(host.address);
                // The Information window says where the report went: the
                // name typed in the save dialog, markup and all.
                const name = '<img src=x onerror="document.title=1">.txt';
                await page.pick(32501, 5);
                await page.waitWindow(32501, { modal: true });
                await page.click(32501, 16);
                await page.waitDialog('save');
                await page.typeName(name);
                await page.key('Enter');
                await page.until('window');
                await page.page.waitForSelector('.window[data-resource="32501"] [data-item="11"]');
                const shown = await page.itemText(32501, 11);
                assert.ok(shown.includes(name), shown);
                assert.strictEqual(await page.page.$$eval('.window img[src="x"]', (e) => e.length), 0);
                assert.notStrictEqual(await page.page.title(), '1');
                assert.ok(fs.existsSync(path.join(world.documents, name)));
                await page.key('Enter');
                await page.waitClosed(32501);
            } finally {
                await browser.close();
            }
        });

        await t.test('--open hands the address, token and all, to the opener', async () => {
            const told = path.join(world.root, 'opened.txt');
            const opener = path.join(world.root, 'opener');
            fs.writeFileSync(opener, `#!/bin/sh\nprintf '%s' "$1" > '${told}'\n`, { mode: 0o755 });
            const opened = await startWebHost(
                ['--open', '--addon', process.env.ORVA_LIBRARY_BUNDLE],
                hostEnvironment(world, { ORVA_OPENER: opener }),
            );
            try {
                const deadline = Date.now() + 20000;
                while (!fs.existsSync(told) && Date.now() < deadline) await new Promise((r) => setTimeout(r, 50));
                assert.strictEqual(fs.readFileSync(told, 'utf8'), opened.address);
            } finally {
                await opened.stop();
            }
        });

        await t.test('the page sets every text as text, never as markup', () => {
            const script = fs.readFileSync(path.join(__dirname, '../../../host/web/page/page.js'), 'utf8');
            for (const sink of ['innerHTML', 'outerHTML', 'insertAdjacentHTML', 'document.write', 'eval(', 'new Function', 'srcdoc'])
                assert.ok(!script.includes(sink), `page.js uses ${sink}`);
        });
    } finally {
        await host.stop();
        world.remove();
    }
});
