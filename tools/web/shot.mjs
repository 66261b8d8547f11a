// Serves the browser build, loads it in Debian's chromium, waits for the game's first frame and
// saves a picture of the page: node tools/web/shot.mjs BUILD_WEB_DIR OUT.png [WAIT_MS] [WIDTHxHEIGHT]
import { serve } from './server.mjs';
import { launch } from './browser.mjs';

const [root, out, waitMs = '3000', size = '450x800'] = process.argv.slice(2);
if (!root || !out) {
    console.error('usage: node tools/web/shot.mjs BUILD_WEB_DIR OUT.png [WAIT_MS] [WIDTHxHEIGHT]');
    process.exit(2);
}
const [width, height] = size.split('x').map(Number);
const { server, url } = await serve(root);
const browser = await launch();
let failed = false;
try {
    const page = await browser.newPage({ viewport: { width, height } });
    page.on('console', (m) => console.log(`[page] ${m.text()}`));
    page.on('pageerror', (e) => { console.error(`[page error] ${e.message}`); failed = true; });
    await page.goto(url);
    await page.waitForFunction(() => window.candyboxFirstFrame === true, null, { timeout: 60000 });
    await page.waitForTimeout(Number(waitMs));
    await page.screenshot({ path: out });
    console.log(`first frame shown; picture in ${out}`);
} finally {
    await browser.close();
    server.close();
}
process.exit(failed ? 1 : 0);
