// Measures the frame time of home in headless Chromium (WebGL 2 through SwiftShader): logs in,
// starts a new game, waits for home to settle, then times every frame for a while. A figure
// for the notes, not a test.
//
//   node frame-time.mjs URL [SECONDS]
//
// Prints the median and the 90th percentile of the time the game's frame function takes
// (the page's main-loop hooks around it) and the frames per second the page reached.

import { logInAndStartNewGame, openBrowser, sleep } from './page-driver.mjs';

const url = process.argv[2];
const seconds = Number(process.argv[3] || 10);
if (!url) {
  console.error('usage: node frame-time.mjs URL [SECONDS]');
  process.exit(2);
}

const browser = await openBrowser();
if (!browser) process.exit(77);
const { page, log, fingers } = browser;
try {
  await logInAndStartNewGame(page, log, fingers, url);
  await sleep(5000);
  await page.evaluate(() => {
    window.frameTimes = [];
    let start = 0;
    Module.preMainLoop = () => { start = performance.now(); };
    Module.postMainLoop = () => { window.frameTimes.push(performance.now() - start); };
  });
  const began = Date.now();
  await sleep(seconds * 1000);
  const times = await page.evaluate(() => window.frameTimes.slice());
  const elapsed = (Date.now() - began) / 1000;
  times.sort((a, b) => a - b);
  const at = (q) => times[Math.min(times.length - 1, Math.floor(q * times.length))];
  console.log(`frame-time: ${times.length} frames in ${elapsed.toFixed(1)} s (${(times.length / elapsed).toFixed(1)} fps); ` +
              `frame function median ${at(0.5).toFixed(1)} ms, 90th percentile ${at(0.9).toFixed(1)} ms`);
} finally {
  await browser.close();
}
