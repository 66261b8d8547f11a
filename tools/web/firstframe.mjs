// The first frame's figures: the size of every file the page is served (as built and as sent
// gzipped), then the page loaded RUNS times, each in a fresh context (nothing cached) of one
// browser, at loopback and over a 20 Mbit/s line: milliseconds to the first frame and to the rest
// of the game having arrived, with the spread. Figures for the notes, not checks: the machine's
// load decides them as much as the page does.
//   node tools/web/firstframe.mjs BUILD_WEB_DIR [RUNS]
import fs from 'node:fs';
import path from 'node:path';
import { serve } from './server.mjs';
import { launch, throttle, timeLoad } from './browser.mjs';

const [root, runsArg = '5'] = process.argv.slice(2);
if (!root) {
    console.error('usage: node tools/web/firstframe.mjs BUILD_WEB_DIR [RUNS]');
    process.exit(2);
}
const runs = Number(runsArg);

for (const name of ['index.html', 'candybox-web.js', 'candybox-web.wasm', 'candybox-web.data',
    'candybox-web-late.data']) {
    const file = path.join(root, name);
    if (!fs.existsSync(file)) continue;
    const gz = fs.existsSync(file + '.gz') ? fs.statSync(file + '.gz').size : NaN;
    console.log(`size ${name}: ${fs.statSync(file).size} B, gzip ${gz} B`);
}

const { server, url } = await serve(root);
const browser = await launch();
const spread = (xs) => {
    const s = [...xs].sort((a, b) => a - b);
    return `min ${s[0]}, median ${s[Math.floor(s.length / 2)]}, max ${s[s.length - 1]} ms`;
};
async function load(slow) {
    const context = await browser.newContext({ viewport: { width: 390, height: 844 } });
    const page = await context.newPage();
    if (slow) await throttle(context, page);
    const t = await timeLoad(page, url);
    await context.close();
    return t;
}
try {
    // A browser's first page also pays for the browser's own start (its renderer, the GPU
    // process, SwiftShader): told apart from the rest.
    const cold = await load(false);
    console.log(`first page of a fresh browser, loopback: first frame ${cold.firstFrame} ms, all ${cold.allArrived} ms`);
    for (const [line, slow] of [['loopback', false], ['20 Mbit/s, 20 ms', true]]) {
        const first = [], all = [];
        for (let i = 0; i < runs; ++i) {
            const t = await load(slow);
            first.push(t.firstFrame);
            all.push(t.allArrived);
            console.log(`${line}: first frame ${t.firstFrame} ms, all ${t.allArrived} ms`);
        }
        console.log(`${line}, ${runs} runs: first frame ${spread(first)}; all arrived ${spread(all)}`);
    }
} finally {
    await browser.close();
    server.close();
}
