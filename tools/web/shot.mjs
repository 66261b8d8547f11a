// Loads the browser build in Debian's chromium, waits for the game's first frame and saves a
// picture of the page: node tools/web/shot.mjs URL OUT.png [WAIT_MS]
// Nothing is downloaded: playwright-core drives the chromium the system has.
import { chromium } from 'playwright-core';

const [url, out, waitMs = '3000'] = process.argv.slice(2);
if (!url || !out) {
    console.error('usage: node tools/web/shot.mjs URL OUT.png [WAIT_MS]');
    process.exit(2);
}

// Headless chromium has no GPU: WebGL comes from SwiftShader, which must be allowed by name.
const browser = await chromium.launch({
    executablePath: process.env.CANDYBOX_CHROMIUM || '/usr/bin/chromium',
    headless: true,
    args: ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--autoplay-policy=no-user-gesture-required'],
});
let failed = false;
try {
    const page = await browser.newPage({ viewport: { width: 450, height: 800 } });
    page.on('console', (m) => console.log(`[page] ${m.text()}`));
    page.on('pageerror', (e) => { console.error(`[page error] ${e.message}`); failed = true; });
    await page.goto(url);
    await page.waitForFunction(() => window.candyboxFirstFrame === true, null, { timeout: 60000 });
    await page.waitForTimeout(Number(waitMs));
    await page.screenshot({ path: out });
    console.log(`first frame shown; picture in ${out}`);
} finally {
    await browser.close();
}
process.exit(failed ? 1 : 0);
