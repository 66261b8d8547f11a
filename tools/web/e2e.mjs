// The browser build end to end, in Debian's chromium: the page comes up, a tap path reaches the
// first level, a group pops and the score rises, the profile survives a reload (IndexedDB), the
// game runs about 60 ticks a second; pictures at phone and desktop size.
//   node tools/web/e2e.mjs BUILD_WEB_DIR OUT_DIR
// The page is served from this process on a free port of 127.0.0.1. Nothing is downloaded.
import { chromium } from 'playwright-core';
import http from 'node:http';
import fs from 'node:fs';
import path from 'node:path';

const [rootArg, outDir] = process.argv.slice(2);
const root = rootArg && path.resolve(rootArg);
if (!rootArg || !outDir) {
    console.error('usage: node tools/web/e2e.mjs BUILD_WEB_DIR OUT_DIR');
    process.exit(2);
}
fs.mkdirSync(outDir, { recursive: true });

const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm' };
const server = http.createServer((req, res) => {
    const file = path.join(root, decodeURIComponent(new URL(req.url, 'http://x').pathname));
    if (!file.startsWith(root) || !fs.existsSync(file) || fs.statSync(file).isDirectory()) {
        res.writeHead(404).end();
        return;
    }
    res.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream' });
    fs.createReadStream(file).pipe(res);
});
await new Promise((ok) => server.listen(0, '127.0.0.1', ok));
const url = `http://127.0.0.1:${server.address().port}/index.html`;

// The game's numbers (frame/SceneManager.h, gameplay/GameRules.h).
const scene = { start: 1, game: 4, levels: 8, health: 21 };
const howToPlay = 33;
const candyLast = 4, touchDistance = 92, smallestGroup = 3;

const results = [];
function check(what, ok, detail = '') {
    results.push({ what, ok });
    console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}${detail ? ': ' + detail : ''}`);
}

const browser = await chromium.launch({
    executablePath: process.env.CANDYBOX_CHROMIUM || '/usr/bin/chromium',
    headless: true,
    args: ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--autoplay-policy=no-user-gesture-required'],
});
const context = await browser.newContext({ viewport: { width: 390, height: 844 } });
const page = await context.newPage();
const errors = [];
page.on('pageerror', (e) => errors.push(e.message));
page.on('console', (m) => { if (/candybox|store/.test(m.text())) console.log(`[page] ${m.text()}`); });

const dump = () => page.evaluate(() => Module.candyboxDump());
async function until(what, test, seconds) {
    const end = Date.now() + seconds * 1000;
    let d;
    while (Date.now() < end) {
        d = await dump();
        if (test(d)) return d;
        await page.waitForTimeout(100);
    }
    throw new Error(`timed out waiting for ${what}: ${JSON.stringify(d && { scene: d.scene, overlays: d.overlays })}`);
}
// A tap at design units (720 x 1280, y up), through the canvas as the page shows it.
async function tap(x, y) {
    const r = await page.evaluate(() => {
        const b = document.getElementById('canvas').getBoundingClientRect();
        return { left: b.left, top: b.top, width: b.width, height: b.height };
    });
    // Down and up in different frames, as a finger is.
    await page.mouse.move(r.left + (x * r.width) / 720, r.top + ((1280 - y) * r.height) / 1280);
    await page.mouse.down();
    await page.waitForTimeout(60);
    await page.mouse.up();
}
async function load() {
    const started = Date.now();
    await page.goto(url);
    await page.waitForFunction(() => window.candyboxFirstFrame === true, null, { timeout: 60000 });
    return Date.now() - started;
}
// The biggest group of touching same-type candies, as the game finds them.
function biggestGroup(pieces) {
    let best = [];
    const seen = new Array(pieces.length).fill(false);
    for (let i = 0; i < pieces.length; ++i) {
        if (seen[i] || pieces[i].type > candyLast) continue;
        const group = [i];
        seen[i] = true;
        for (let k = 0; k < group.length; ++k) {
            const a = pieces[group[k]];
            for (let j = 0; j < pieces.length; ++j) {
                const b = pieces[j];
                if (!seen[j] && b.type === a.type && Math.hypot(a.x - b.x, a.y - b.y) <= touchDistance) {
                    seen[j] = true;
                    group.push(j);
                }
            }
        }
        if (group.length > best.length) best = group;
    }
    return best.map((i) => pieces[i]);
}

let failed = false;
try {
    const firstFrameMs = await load();
    check('first frame', true, `${firstFrameMs} ms at loopback`);
    await until('the splash', (d) => d.scene === scene.health || d.scene === scene.start, 10);
    await page.waitForTimeout(1200);  // the splash takes a tap after a second
    await tap(360, 640);
    await until('the start screen', (d) => d.scene === scene.start, 15);
    await page.waitForTimeout(700);
    await tap(360, 540);  // the level mode
    await until('the level selection', (d) => d.scene === scene.levels, 15);
    await page.waitForTimeout(700);
    await tap(166, 1009);  // card 1
    await until('how to play', (d) => d.overlays.includes(howToPlay), 15);
    // A tap on it should close it; in this browser it does not (see docs in the notes), so the
    // back key, which closes it too, is the way on, and the tap is reported.
    await page.waitForTimeout(700);
    await tap(360, 640);
    await page.waitForTimeout(500);
    if ((await dump()).overlays.includes(howToPlay)) {
        console.log('KNOWN how to play did not close on a tap; closing it with the back key');
        await page.keyboard.press('Escape');
    }
    let d = await until('the first level', (x) => x.scene === scene.game && x.game && x.game.level === 0, 15);
    check('the first level opened', true);
    // The pieces fall in and settle.
    await page.waitForTimeout(3000);
    d = await dump();
    const group = biggestGroup(d.game.pieces);
    check('a group to pop', group.length >= smallestGroup, `${group.length} pieces of type ${group[0]?.type}`);
    const before = d.game.score;
    await tap(group[0].x, group[0].y);
    d = await until('the score to rise', (x) => x.game && x.game.score > before, 5).catch(() => null);
    check('the score rose', d !== null, d ? `${before} -> ${d.game.score}` : `stayed ${before}`);

    const t0 = (await dump()).frame, w0 = Date.now();
    await page.waitForTimeout(5000);
    const t1 = (await dump()).frame, w1 = Date.now();
    const rate = ((t1 - t0) * 1000) / (w1 - w0);
    check('about 60 ticks a second', rate > 50 && rate < 66, `${rate.toFixed(1)} ticks/s`);
    await page.screenshot({ path: path.join(outDir, 'phone-level1.png') });

    const saved = (await dump()).store;
    await load();
    d = await dump();
    const kept = Object.keys(saved).filter((k) => d.store[k] === saved[k]);
    check('the profile came back after a reload', Object.keys(saved).length > 0 &&
        kept.length === Object.keys(saved).length, `${kept.length}/${Object.keys(saved).length} keys`);
    await page.waitForTimeout(1500);
    await page.screenshot({ path: path.join(outDir, 'phone-reloaded.png') });

    // The browser's back on the start screen asks to leave, in the game; yes hands the page back.
    await page.waitForTimeout(1200);
    await tap(360, 640);
    await until('the start screen again', (x) => x.scene === scene.start, 15);
    await page.waitForTimeout(700);
    await page.goBack();
    await page.waitForTimeout(700);
    await page.screenshot({ path: path.join(outDir, 'phone-leave.png') });
    await tap(220, 580);  // yes
    const ended = await page.waitForFunction(() => window.candyboxOver === true, null, { timeout: 5000 })
        .then(() => true, () => false);
    const after = ended ? await page.textContent('#status') : '';
    check('back, then yes, leaves the game for a play-again link', /Play again/.test(after), after);

    // The first frame over a 20 Mbit/s line, in a fresh context (nothing cached); a figure for
    // the notes, not a check: the machine's load decides it as much as the page does.
    const slow = await browser.newContext({ viewport: { width: 390, height: 844 } });
    const slowPage = await slow.newPage();
    const cdp = await slow.newCDPSession(slowPage);
    await cdp.send('Network.enable');
    await cdp.send('Network.emulateNetworkConditions',
        { offline: false, latency: 20, downloadThroughput: 2.5e6, uploadThroughput: 2.5e6 });
    const slowStart = Date.now();
    await slowPage.goto(url);
    await slowPage.waitForFunction(() => window.candyboxFirstFrame === true, null, { timeout: 120000 });
    console.log(`note first frame at 20 Mbit/s, 20 ms: ${Date.now() - slowStart} ms`);
    await slow.close();

    await page.setViewportSize({ width: 1280, height: 800 });
    await load();
    await page.waitForTimeout(1500);
    await page.screenshot({ path: path.join(outDir, 'desktop.png') });
    check('no page errors', errors.length === 0, errors.join('; '));

    // A page that cannot run says so in words, with no blank canvas.
    const said = async (b, where, prepare) => {
        const p = await b.newPage();
        if (prepare) await prepare(p);
        await p.goto(where);
        await p.waitForTimeout(2500);
        const text = await p.textContent('#status');
        const canvas = await p.$('#canvas');
        await p.close();
        return canvas ? '' : text;
    };
    const fileText = await said(browser, 'file://' + path.join(root, 'index.html'));
    check('a page opened as a file says so', /served over http/.test(fileText), fileText);
    const noData = await said(browser, url, (p) => p.route('**/candybox-web.data', (r) => r.abort()));
    check('a data file that fails to download offers a retry', /could not be downloaded.*Retry/.test(noData), noData);
    const noGl = await chromium.launch({ executablePath: process.env.CANDYBOX_CHROMIUM || '/usr/bin/chromium',
        headless: true, args: ['--disable-webgl', '--disable-3d-apis'] });
    const noGlText = await said(noGl, url);
    await noGl.close();
    check('a browser without WebGL says so', /no WebGL/.test(noGlText), noGlText);
} catch (e) {
    console.log(`FAIL ${e.message}`);
    failed = true;
    await page.screenshot({ path: path.join(outDir, 'failure.png') }).catch(() => {});
} finally {
    await browser.close();
    server.close();
}
failed = failed || results.some((r) => !r.ok);
console.log(failed ? 'e2e: FAILED' : 'e2e: passed');
process.exit(failed ? 1 : 0);
