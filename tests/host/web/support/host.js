// orva-host as the browser tests run it: --web or --script, with the
// environment of the test's own scratch folder, its transcript and its
// standard error kept.
'use strict';

const { spawn } = require('node:child_process');

const hostProgram = process.env.ORVA_HOST_EXE;

// The environment of a run: the test's settings folder, home and opener,
// the host's language, and the update server given (loopback only).
function hostEnvironment(world, extra = {}) {
    return {
        PATH: process.env.PATH,
        HOME: world.home,
        XDG_CONFIG_HOME: `${world.home}/.config`,
        TMPDIR: world.tmp,
        ORVA_SETTINGS_DIR: world.settings,
        ORVA_HOST_LANGUAGE: world.language,
        ORVA_UPDATE_SERVER: world.updateServer || 'http://127.0.0.1:9',
        ORVA_WEB_SITE: 'http://127.0.0.1:9',
        ORVA_OPENER: world.opener || 'true',
        ...extra,
    };
}

function run(args, env) {
    const child = spawn(hostProgram, args, { env, stdio: ['ignore', 'pipe', 'pipe'] });
    const result = { child, out: '', err: '' };
    child.stdout.setEncoding('utf8');
    child.stderr.setEncoding('utf8');
    child.stdout.on('data', (d) => (result.out += d));
    child.stderr.on('data', (d) => (result.err += d));
    result.exited = new Promise((resolve) => child.on('exit', (code, signal) => resolve(signal ? 128 : code)));
    // Until the transcript holds the text: what the host did.
    result.waitOut = (text, timeout = 20000) =>
        new Promise((resolve, reject) => {
            const timer = setTimeout(() => reject(new Error(`the transcript never showed ${text}:\n${result.out}`)), timeout);
            const look = () => {
                if (!result.out.includes(text)) return;
                clearTimeout(timer);
                child.stdout.off('data', look);
                resolve();
            };
            child.stdout.on('data', look);
            look();
        });
    // Ends a host that a failed test left running.
    result.stop = async () => {
        if (child.exitCode === null && child.signalCode === null) child.kill('SIGTERM');
        await result.exited;
    };
    return result;
}

// orva-host --web: resolves once it printed its address.
async function startWebHost(args, env) {
    const host = run(['--web', ...args], env);
    host.address = await new Promise((resolve, reject) => {
        const timer = setTimeout(() => reject(new Error(`orva-host printed no address: ${host.err}`)), 30000);
        const look = () => {
            const found = /http:\/\/127\.0\.0\.1:\d+\/\?token=[0-9a-f]+/.exec(host.err);
            if (found) {
                clearTimeout(timer);
                resolve(found[0]);
            }
        };
        host.child.stderr.on('data', look);
        host.exited.then((code) => reject(new Error(`orva-host ended (${code}): ${host.err}`)));
        look();
    });
    host.port = Number(/:(\d+)\//.exec(host.address)[1]);
    return host;
}

// orva-host --script FILE: its exit code and transcript.
async function playScript(file, args, env) {
    const host = run([...args, '--script', file], env);
    const code = await host.exited;
    return { code, out: host.out, err: host.err };
}

module.exports = { hostEnvironment, startWebHost, playScript };
