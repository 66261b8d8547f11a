// The browser build end to end, in Debian's chromium: the page comes up, served as a real server
// should (gzip, the code as application/wasm); the splash waits for the rest of the game; a tap
// path reaches the first level, a group pops and the score rises, the profile survives a reload
// (IndexedDB), a browser that keeps nothing or refuses to keep more still plays; the game runs
// about 60 ticks a second; a page that cannot run says why, in the browser's language; pictures
// at phone and desktop size. The first frame's times are printed, not checked.
//   node tools/web/e2e.mjs BUILD_WEB_DIR OUT_DIR
// The page is served from this process on a free port of 127.0.0.1. Nothing is downloaded.
import fs from 'node:fs';
import path from 'node:path';
import { serve } from './server.mjs';
import { launch, throttle, timeLoad } from './browser.mjs';

const [rootArg, outDir] = process.argv.slice(2);
const root = rootArg && path.resolve(rootArg);
if (!rootArg || !outDir) {
    console.error('usage: node tools/web/e2e.mjs BUILD_WEB_DIR OUT_DIR');
    process.exit(2);
}
fs.mkdirSync(outDir, { recursive: true });
const { server, url } = await serve(root);

// The game's numbers (frame/SceneManager.h, gameplay/GameRules.h).
const scene = { start: 1, game: 4, levels: 8, health: 21 };
const howToPlay = 33;
const candyLast = 4, touchDistance = 92, smallestGroup = 3;

const results = [];
function check(what, ok, detail = '') {
    results.push({ what, ok });
    console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}${detail ? ': ' + detail : ''}`);
}

const browser = await launch();
const context = await browser.newContext({ viewport: { width: 390, height: 844 } });
const page = await context.newPage();
const errors = [];
// Every page opened here: its errors are failures, its lines about the store and the assets
// are shown, and all its lines are kept for the checks that read them.
function watch(p) {
    p.lines = [];
    p.on('pageerror', (e) => errors.push(e.message));
    p.on('console', (m) => {
        p.lines.push(m.text());
        if (/candybox|store|assets/.test(m.text())) console.log(`[page] ${m.text()}`);
    });
    return p;
}
watch(page);

const dump = (p) => p.evaluate(() => Module.candyboxDump());
async function until(p, what, test, seconds) {
    const end = Date.now() + seconds * 1000;
    let d;
    while (Date.now() < end) {
        d = await dump(p);
        if (test(d)) return d;
        await p.waitForTimeout(100);
    }
    throw new Error(`timed out waiting for ${what}: ${JSON.stringify(d && { scene: d.scene, overlays: d.overlays })}`);
}
// A tap at design units (720 x 1280, y up), through the canvas as the page shows it.
async function tap(p, x, y) {
    const r = await p.evaluate(() => {
        const b = document.getElementById('canvas').getBoundingClientRect();
        return { left: b.left, top: b.top, width: b.width, height: b.height };
    });
    // Down and up in different frames, as a finger is.
    await p.mouse.move(r.left + (x * r.width) / 720, r.top + ((1280 - y) * r.height) / 1280);
    await p.mouse.down();
    await p.waitForTimeout(60);
    await p.mouse.up();
}
async function load(p) {
    const started = Date.now();
    await p.goto(url);
    await p.waitForFunction(() => window.candyboxFirstFrame === true, null, { timeout: 60000 });
    return Date.now() - started;
}
// From the splash to the start screen: the splash takes a tap after its first second.
async function pastTheSplash(p) {
    await until(p, 'the splash', (d) => d.scene === scene.health || d.scene === scene.start, 10);
    await p.waitForTimeout(1200);
    await tap(p, 360, 640);
    await until(p, 'the start screen', (d) => d.scene === scene.start, 30);
}
// A page of its own, in a context of its own (nothing cached, nothing kept from the others).
async function freshPage(options = {}) {
    const c = await (options.browser || browser).newContext({ viewport: { width: 390, height: 844 },
        locale: options.locale });
    if (options.init) await c.addInitScript(options.init);
    if (options.route) await c.route(`**/${options.route}`, options.handler || ((r) => r.abort()));
    return watch(await c.newPage());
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
// Whether the page has said a line like this, waiting for it a while: a line may come from a
// callback after what the test did.
async function saysWithin(p, pattern, seconds) {
    const end = Date.now() + seconds * 1000;
    while (!p.lines.some((l) => pattern.test(l)) && Date.now() < end) await p.waitForTimeout(100);
    return p.lines.some((l) => pattern.test(l));
}
const missingAsset = /image not found|cannot read image|cannot open (music|effect)/;

let failed = false;
try {
    // How the code and the packages come: gzipped, the code as application/wasm (so the browser
    // compiles it while it downloads).
    const sent = {};
    page.on('response', (r) => { sent[path.basename(new URL(r.url()).pathname)] = r.headers(); });
    const firstFrameMs = await load(page);
    check('first frame', true, `${firstFrameMs} ms at loopback (the browser's first page)`);
    await page.waitForTimeout(1000);  // the splash fades in
    await page.screenshot({ path: path.join(outDir, 'phone-splash.png') });
    await page.waitForFunction(() => window.candyboxAllArrived === true, null, { timeout: 60000 });
    for (const name of ['candybox-web.js', 'candybox-web.wasm', 'candybox-web.data', 'candybox-web-late.data']) {
        const h = sent[name] || {};
        check(`${name} is sent gzipped`, h['content-encoding'] === 'gzip', h['content-encoding'] || 'as it is');
    }
    check('the code is sent as application/wasm', (sent['candybox-web.wasm'] || {})['content-type'] === 'application/wasm');

    await pastTheSplash(page);
    await page.waitForTimeout(1500);  // the start screen's own entrance
    await page.screenshot({ path: path.join(outDir, 'phone-start.png') });
    await tap(page, 360, 540);  // the level mode
    await until(page, 'the level selection', (d) => d.scene === scene.levels, 15);
    await page.waitForTimeout(700);
    await tap(page, 166, 1009);  // card 1
    await until(page, 'how to play', (d) => d.overlays.includes(howToPlay), 15);
    // A tap closes it; should it not, the back key does, and the tap is reported.
    await page.waitForTimeout(700);
    await tap(page, 360, 640);
    await page.waitForTimeout(500);
    if ((await dump(page)).overlays.includes(howToPlay)) {
        console.log('KNOWN how to play did not close on a tap; closing it with the back key');
        await page.keyboard.press('Escape');
    }
    let d = await until(page, 'the first level', (x) => x.scene === scene.game && x.game && x.game.level === 0, 15);
    check('the first level opened', true);
    // The pieces fall in and settle.
    await page.waitForTimeout(3000);
    d = await dump(page);
    const group = biggestGroup(d.game.pieces);
    check('a group to pop', group.length >= smallestGroup, `${group.length} pieces of type ${group[0]?.type}`);
    const before = d.game.score;
    await tap(page, group[0].x, group[0].y);
    d = await until(page, 'the score to rise', (x) => x.game && x.game.score > before, 5).catch(() => null);
    check('the score rose', d !== null, d ? `${before} -> ${d.game.score}` : `stayed ${before}`);

    const t0 = (await dump(page)).frame, w0 = Date.now();
    await page.waitForTimeout(5000);
    const t1 = (await dump(page)).frame, w1 = Date.now();
    const rate = ((t1 - t0) * 1000) / (w1 - w0);
    check('about 60 ticks a second', rate > 50 && rate < 66, `${rate.toFixed(1)} ticks/s`);
    await page.screenshot({ path: path.join(outDir, 'phone-level1.png') });
    check('every asset the game asked for was there', !page.lines.some((l) => missingAsset.test(l)),
        page.lines.filter((l) => missingAsset.test(l)).join('; '));

    const saved = (await dump(page)).store;
    const reloadMs = await load(page);
    console.log(`note first frame after a reload, loopback: ${reloadMs} ms`);
    d = await dump(page);
    const kept = Object.keys(saved).filter((k) => d.store[k] === saved[k]);
    check('the profile came back after a reload', Object.keys(saved).length > 0 &&
        kept.length === Object.keys(saved).length, `${kept.length}/${Object.keys(saved).length} keys`);

    // The browser's back on the start screen asks to leave, in the game; yes hands the page back.
    await pastTheSplash(page);
    await page.waitForTimeout(700);
    await page.goBack();
    await page.waitForTimeout(700);
    await page.screenshot({ path: path.join(outDir, 'phone-leave.png') });
    await tap(page, 220, 580);  // yes
    const ended = await page.waitForFunction(() => window.candyboxOver === true, null, { timeout: 5000 })
        .then(() => true, () => false);
    const after = ended ? await page.textContent('#status') : '';
    check('back, then yes, leaves the game for a play-again link', /Play again/.test(after), after);

    // The rest of the game held back on the line: the splash stays up past its five seconds and a
    // tap, and leads on once it is in; no screen asked for a picture that was not there.
    {
        let release;
        const released = new Promise((ok) => { release = ok; });
        const p = await freshPage({ route: 'candybox-web-late.data',
            handler: async (r) => { await released; await r.continue(); } });
        await load(p);
        await p.waitForTimeout(1200);
        await tap(p, 360, 640);
        await until(p, 'the splash to have run its time', (x) => x.frame > 6 * 60, 30);
        const held = await dump(p);
        check('the splash waits for the rest of the game', held.scene === scene.health,
            `scene ${held.scene} after ${held.frame} ticks`);
        release();
        await until(p, 'the start screen once the rest is in', (x) => x.scene === scene.start, 30);
        await p.waitForTimeout(1500);
        check('and then leads on, with every picture there', !p.lines.some((l) => missingAsset.test(l)),
            p.lines.filter((l) => missingAsset.test(l)).join('; '));
        await p.context().close();
    }

    // A browser that keeps nothing for the page (a private window), refuses to, or is full: the
    // game still plays, keeps what it saves in memory (how to play, seen once it shows), and says
    // so in the log.
    const storeCases = [
        { name: 'no IndexedDB (a private window)',
          init: 'Object.defineProperty(window, "indexedDB", { value: undefined, configurable: true });',
          said: /saves in memory only/ },
        { name: 'an IndexedDB that refuses the page',
          init: 'IDBFactory.prototype.open = function () { throw new DOMException("refused", "SecurityError"); };',
          said: /saves in memory only/ },
        { name: 'a full IndexedDB',
          init: 'IDBObjectStore.prototype.put = function () { throw new DOMException("full", "QuotaExceededError"); };',
          said: /cannot save to IndexedDB.*playing on/ },
    ];
    for (const c of storeCases) {
        const p = await freshPage({ init: c.init });
        const plays = await (async () => {
            await load(p);
            await pastTheSplash(p);
            await p.waitForTimeout(700);
            await tap(p, 360, 540);  // the level mode
            await until(p, 'the level selection', (x) => x.scene === scene.levels, 15);
            await p.waitForTimeout(700);
            await tap(p, 166, 1009);  // card 1
            const x = await until(p, 'how to play', (y) => y.overlays.includes(howToPlay), 15);
            return x.store.howto_seen === true || 'how to play was not kept in memory';
        })().catch((e) => e.message);
        check(`${c.name}: the game plays on`, plays === true, plays === true ? '' : plays);
        check(`${c.name}: and says so`, await saysWithin(p, c.said, 15),
            p.lines.filter((l) => /candybox:|store:/.test(l)).join('; '));
        await p.context().close();
    }

    // The first frame over a 20 Mbit/s line, in a fresh context (nothing cached); a figure for
    // the notes, not a check: the machine's load decides it as much as the page does.
    {
        const p = await freshPage();
        await throttle(p.context(), p);
        const t = await timeLoad(p, url);
        console.log(`note at 20 Mbit/s, 20 ms: first frame ${t.firstFrame} ms, the rest of the game in at ${t.allArrived} ms`);
        await p.context().close();
    }

    await page.setViewportSize({ width: 1280, height: 800 });
    await load(page);
    await page.waitForTimeout(1000);
    await page.screenshot({ path: path.join(outDir, 'desktop-splash.png') });
    await pastTheSplash(page);
    await page.waitForTimeout(1500);
    await page.screenshot({ path: path.join(outDir, 'desktop-start.png') });
    check('no page errors', errors.length === 0, errors.join('; '));

    // A page that cannot run says so in words, in the browser's language, with no blank canvas.
    const noGl = await launch(['--disable-webgl', '--disable-3d-apis']);
    const noWasm = 'delete window.WebAssembly;';
    const messages = [
        { what: 'a page opened as a file', where: 'file://' + path.join(root, 'index.html'), said: /served over http/ },
        { what: 'the code\'s package failing to download', route: 'candybox-web.data', said: /could not be downloaded.*Retry/ },
        { what: 'the rest of the game failing to download', route: 'candybox-web-late.data', said: /could not be downloaded.*Retry/ },
        { what: 'a browser without WebAssembly', init: noWasm, said: /no WebAssembly/ },
        { what: 'a browser without WebGL', browser: noGl, said: /no WebGL/ },
        { what: 'a browser without WebAssembly, in Chinese', init: noWasm, locale: 'zh-CN', said: /不支持 WebAssembly/ },
        { what: 'a failed download, in Chinese', route: 'candybox-web-late.data', locale: 'zh-CN', said: /未能下载.*重试/ },
    ];
    for (const m of messages) {
        const p = await freshPage(m);
        await p.goto(m.where || url);
        const gone = await p.waitForFunction(() => !document.getElementById('canvas'), null, { timeout: 30000 })
            .then(() => true, () => false);
        const text = await p.textContent('#status');
        check(`${m.what} says so`, gone && m.said.test(text), text);
        await p.context().close();
    }
    await noGl.close();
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
