// After one visit the page works with its server gone: the service worker
// serves it. The site's server (ZARVEL_SITE_PID) is stopped for real, and the
// browser's own cache is switched off, so that only the worker can answer.
import assert from 'node:assert/strict';
import {connect as connectSocket} from 'node:net';
import {after, before, test} from 'node:test';
import {awaitOutput, awaitReady, connect, focusedId, openSite, siteUrl, timeout} from './session.mjs';

let browser, page;
before(async () => {
    browser = await connect();
});
after(async () => {
    await page?.close();
    await browser?.disconnect();
});

// Resolves once nothing takes connections on the site's port any more.
function awaitRefused(url) {
    const {hostname, port} = new URL(url);
    const deadline = Date.now() + timeout;
    return new Promise((resolve, reject) => {
        const attempt = () => {
            const socket = connectSocket({host: hostname, port: Number(port)});
            socket.once('connect', () => {
                socket.destroy();
                if (Date.now() > deadline) reject(new Error(`${url} still takes connections`));
                else setTimeout(attempt, 50);
            });
            socket.once('error', error => error.code === 'ECONNREFUSED' ? resolve() : reject(error));
        };
        attempt();
    });
}

test('the page computes after a reload with its server gone', async () => {
    page = await openSite(browser);
    const controlled = await page.evaluate(async bound => {
        const ready = await Promise.race([
            navigator.serviceWorker.ready,
            new Promise(resolve => setTimeout(resolve, bound)),
        ]);
        if (!ready) return 'no service worker became active';
        if (navigator.serviceWorker.controller) return 'controlled';
        // A worker that claims its clients takes over this page.
        return Promise.race([
            new Promise(resolve => navigator.serviceWorker.addEventListener(
                'controllerchange', () => resolve('controlled'), {once: true})),
            new Promise(resolve => setTimeout(() => resolve('the active worker does not control the page'), bound)),
        ]);
    }, timeout);
    assert.equal(controlled, 'controlled');

    const pid = Number(process.env.ZARVEL_SITE_PID);
    assert.ok(pid > 0, 'ZARVEL_SITE_PID names the site\'s server');
    process.kill(pid, 'SIGTERM');
    await awaitRefused(siteUrl());

    await page.setCacheEnabled(false);
    await page.reload({waitUntil: 'load'});
    await awaitReady(page);
    assert.equal(await page.evaluate(() => navigator.serviceWorker.controller !== null), true,
                 'the reloaded page is the worker\'s');
    assert.equal(await focusedId(page), 'txtAX');
    await page.keyboard.type('1');
    await awaitOutput(page, '(-1/0/0)');
});
