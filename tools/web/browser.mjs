// The browser the page's tools drive: Debian's chromium through playwright-core (nothing is
// downloaded), with WebGL from SwiftShader, since a headless machine has no GPU. Also the 20 Mbit/s
// line the first-frame figures are taken on, and the page's own marks.
import { chromium } from 'playwright-core';

const executablePath = process.env.CANDYBOX_CHROMIUM || '/usr/bin/chromium';
const webgl = ['--use-angle=swiftshader', '--enable-unsafe-swiftshader'];

// args: chromium's flags instead of the WebGL ones (a browser without WebGL, say).
export function launch(args = webgl) {
    return chromium.launch({ executablePath, headless: true,
        args: [...args, '--autoplay-policy=no-user-gesture-required'] });
}

// 20 Mbit/s down and up, 20 ms each way: the line the first frame is meant for.
export const slowLine = { offline: false, latency: 20, downloadThroughput: 2.5e6, uploadThroughput: 2.5e6 };

export async function throttle(context, page) {
    const cdp = await context.newCDPSession(page);
    await cdp.send('Network.enable');
    await cdp.send('Network.emulateNetworkConditions', slowLine);
}

// Milliseconds from asking for the page to its first frame, and to the rest of the game having
// arrived (the page's marks: index.html, engine/platform/web/assets.js).
export async function timeLoad(page, url, seconds = 120) {
    const started = Date.now();
    await page.goto(url);
    await page.waitForFunction(() => window.candyboxFirstFrame === true, null, { timeout: seconds * 1000 });
    const firstFrame = Date.now() - started;
    await page.waitForFunction(() => window.candyboxAllArrived === true, null, { timeout: seconds * 1000 });
    return { firstFrame, allArrived: Date.now() - started };
}
