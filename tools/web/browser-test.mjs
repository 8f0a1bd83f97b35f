// The web build's browser test: Debian's headless Chromium, driven by playwright-core, plays
// the page as a player's browser would and fails on any console error.
//
//   node tools/web/browser-test.mjs SITE_DIR SCREENSHOT_DIR
//
//   1. a returning player's scenario script (scripts/shots.txt) through the page's runner,
//      with its screenshots of the home screen, a drawing and the results screen;
//   2. from an empty data folder, the bot plays the consent flow, the two lessons and two
//      levels (scripts/play.txt);
//   3. the page is loaded again and the progress is still there (scripts/kept.txt);
//   4. the debug page's analytics download has the play-through's events;
//   5. a live session: a finger's touch reaches the game and the sound is running after it.
import { mkdir, readFile, writeFile } from 'node:fs/promises';
import { join } from 'node:path';
import { chromium } from 'playwright-core';
import { startServer } from './serve.mjs';
import { findChromium, chromiumArgs } from './chromium.mjs';

const [siteDir, shotDir] = process.argv.slice(2);
if (!siteDir || !shotDir) {
  console.error('usage: node tools/web/browser-test.mjs SITE_DIR SCREENSHOT_DIR');
  process.exit(2);
}

const failures = [];
function check(ok, what) {
  console.log(`${ok ? 'ok' : 'FAILED'}: ${what}`);
  if (!ok) failures.push(what);
}

const server = await startServer(siteDir);
const base = `http://127.0.0.1:${server.address().port}/`;
const browser = await chromium.launch({ executablePath: findChromium(), args: chromiumArgs() });
const context = await browser.newContext({ viewport: { width: 412, height: 892 }, deviceScaleFactor: 2,
                                           hasTouch: true, isMobile: true });
const page = await context.newPage();
const consoleErrors = [];
page.on('console', (message) => {
  if (message.type() === 'error') consoleErrors.push(message.text());
});
page.on('pageerror', (error) => consoleErrors.push(String(error)));

// Loads the page with a script and waits until the runner reports its end.
async function runScript(name, params, timeoutSeconds) {
  const started = Date.now();
  await page.goto(`${base}?script=scripts/${name}&${params}`);
  await page.waitForFunction(() => window.Module && Module.vrEvents.some((e) => e.name === 'script'),
                             null, { timeout: timeoutSeconds * 1000, polling: 200 });
  const result = await page.evaluate(() => Module.vrEvents.find((e) => e.name === 'script'));
  check(result.status === 0, `script ${name} ran to its end in the page` +
        (result.status === 0 ? ` (${((Date.now() - started) / 1000).toFixed(1)} s)` : `: ${result.text.trim()}`));
  // Every finished action is copied into the browser's storage; wait for the last copy.
  await page.waitForFunction(() => !Module.vrSyncBusy(), null, { timeout: 10000, polling: 100 });
  return result;
}

async function readPng(file) {
  const base64 = await page.evaluate((f) => {
    const bytes = Module.FS.readFile(f);
    let text = '';
    for (let i = 0; i < bytes.length; i += 0x8000) text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
    return btoa(text);
  }, file);
  return Buffer.from(base64, 'base64');
}

try {
  await mkdir(shotDir, { recursive: true });

  await runScript('shots.txt', 'data=shots&consent=1', 120);
  for (const name of ['web-home.png', 'web-studio.png', 'web-drawing.png', 'web-results.png']) {
    const png = await readPng(name);
    check(png.length > 1000 && png.subarray(1, 4).toString() === 'PNG', `the page's screenshot ${name}`);
    await writeFile(join(shotDir, name), png);
  }
  // The page as the phone shows it: the canvas fills it, the game letterboxed at its shape.
  await page.screenshot({ path: join(shotDir, 'web-page.png') });

  await runScript('play.txt', 'data=play', 600);
  const syncs = await page.evaluate(() => Module.vrSyncCount());
  check(syncs > 1, `the data folder was copied into the browser's storage as the game went (${syncs} copies)`);

  await runScript('kept.txt', 'data=play', 60);

  // The debug page offers the play-through's analytics log as a download.
  await page.goto(`${base}debug.html`);
  const link = page.locator('#download-data-play-analytics-jsonl');
  await link.waitFor({ timeout: 10000 });
  const [download] = await Promise.all([page.waitForEvent('download'), link.click()]);
  const saved = join(shotDir, '..', 'web-analytics.jsonl');
  await download.saveAs(saved);
  const events = (await readFile(saved, 'utf8')).split('\n').filter(Boolean).map((line) => JSON.parse(line));
  check(events.length > 0 && events.every((e) => typeof e === 'object'),
        `the debug page's analytics download (${events.length} events)`);

  // Live play: the page without a script, a finger on the consent scene's accept button.
  await page.goto(`${base}?data=live`);
  await page.waitForFunction(() => window.Module && Module.vrFirstFrameMs > 0, null, { timeout: 60000 });
  await page.waitForTimeout(1500);
  const before = await page.evaluate(() => (Module.SDL2 && Module.SDL2.audioContext) ? Module.SDL2.audioContext.state : 'none');
  const box = await page.locator('#canvas').boundingBox();
  await page.touchscreen.tap(box.x + box.width / 2, box.y + box.height / 2);
  await page.waitForTimeout(500);
  const after = await page.evaluate(() => (Module.SDL2 && Module.SDL2.audioContext) ? Module.SDL2.audioContext.state : 'none');
  check(after === 'running', `sound runs after the first touch (before: ${before}, after: ${after})`);
  await page.screenshot({ path: join(shotDir, 'web-live.png') });
} catch (e) {
  check(false, `the browser test ran through: ${e.message}`);
} finally {
  check(consoleErrors.length === 0, 'no console errors' +
        (consoleErrors.length ? ':\n  ' + consoleErrors.slice(0, 20).join('\n  ') : ''));
  await browser.close();
  server.close();
}
console.log(`${failures.length ? 0 : 1} passed, ${failures.length ? 1 : 0} failed`);
process.exit(failures.length ? 1 : 0);
