// The web build's browser test: Debian's headless Chromium, driven by playwright-core, plays
// the page as a player's browser would and fails on any console error.
//
//   node tools/web/browser-test.mjs SITE_DIR SCREENSHOT_DIR
//
//   1. a returning player's scenario script (scripts/shots.txt) through the page's runner,
//      with its screenshots of the home screen, a drawing and the results screen;
//   2. from an empty data folder, the bot plays the consent flow, the two lessons and two
//      levels (scripts/play.txt);
//   3. the page is loaded again and the progress is still there (scripts/kept.txt), also
//      after a page that was hidden while it still read the browser's storage;
//   4. the debug page's analytics download has the play-through's events;
//   5. a live session: sound starts on the first touch;
//   6. a finger draws on the drawing screen (touch events, as a phone's browser sends them);
//   7. a wide window letterboxes the game at its portrait shape.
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

// The share of near-black pixels in that part of the page as it shows.
async function darkShare(clip) {
  const png = (await page.screenshot({ clip })).toString('base64');
  return page.evaluate(async (data) => {
    const picture = new Image();
    picture.src = 'data:image/png;base64,' + data;
    await picture.decode();
    const board = document.createElement('canvas');
    board.width = picture.width;
    board.height = picture.height;
    const pen = board.getContext('2d');
    pen.drawImage(picture, 0, 0);
    const pixels = pen.getImageData(0, 0, board.width, board.height).data;
    let dark = 0;
    for (let i = 0; i < pixels.length; i += 4) {
      if (pixels[i] < 24 && pixels[i + 1] < 24 && pixels[i + 2] < 24) ++dark;
    }
    return dark / (pixels.length / 4);
  }, png);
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

  // A page hidden while it still reads the browser's storage (here the storage answers late,
  // and the page is hidden meanwhile) copies nothing into it: its folder in memory is still
  // empty, and copied it would wipe the progress.
  await page.addInitScript(() => {
    if (!location.search.includes('hidden-early')) return;
    let opened;
    Object.defineProperty(window, 'vrStorage', {
      configurable: true,
      get() { return opened; },
      set(storage) {
        opened = storage.then((db) => new Promise((done) => {
          const hide = () => {
            if (!(window.Module && Module.vrStorageRead)) return setTimeout(hide, 10);
            dispatchEvent(new Event('pagehide'));
            setTimeout(() => done(db), 500);
          };
          hide();
        }));
      },
    });
  });
  await page.goto(`${base}?data=play&hidden-early=1`);
  await page.waitForFunction(() => window.Module && Module.vrFirstFrameMs > 0, null, { timeout: 60000 });
  await page.waitForFunction(() => !Module.vrSyncBusy(), null, { timeout: 10000, polling: 100 });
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

  // Most of the assets arrive after the game has started. Here they come 3 s late to a new
  // player's page: the consent scene shows meanwhile from the first data file alone (a
  // picture it read from the rest would fail to load, and say so on the console), and the
  // rest is unpacked when it comes.
  const late = async (route) => {
    await new Promise((done) => setTimeout(done, 3000));
    await route.continue();
  };
  await page.route('**/vellum-row.data', late);
  await page.goto(`${base}?data=late`);
  await page.waitForFunction(() => window.Module && Module.vrFirstFrameMs > 0, null, { timeout: 60000 });
  await page.waitForTimeout(2000);
  const early = await page.evaluate(() => !Module.vrRestLoaded);
  await page.waitForFunction(() => Module.vrRestLoaded, null, { timeout: 30000 });
  await page.waitForTimeout(1000);
  await page.unroute('**/vellum-row.data', late);
  check(early && consoleErrors.length === 0,
        'the consent scene plays from the first data file while the rest is on its way');

  // Live play: the page without a script, a finger on the consent scene's accept button.
  await page.goto(`${base}?data=live`);
  await page.waitForFunction(() => window.Module && Module.vrFirstFrameMs > 0, null, { timeout: 60000 });
  await page.waitForTimeout(1500);
  // Headless Chromium lets sound start without a touch; a phone's browser holds it back until
  // the first one. The page is put in the phone's place: its sound suspended, as it starts there.
  const before = await page.evaluate(async () => {
    const audio = Module.SDL2 && Module.SDL2.audioContext;
    if (!audio) return 'none';
    await audio.suspend();
    return audio.state;
  });
  const box = await page.locator('#canvas').boundingBox();
  await page.touchscreen.tap(box.x + box.width / 2, box.y + box.height / 2);
  await page.waitForTimeout(500);
  const after = await page.evaluate(() => (Module.SDL2 && Module.SDL2.audioContext) ? Module.SDL2.audioContext.state : 'none');
  check(before === 'suspended' && after === 'running', `sound starts on the first touch (before: ${before}, after: ${after})`);

  // A finger on the drawing screen: once the script is through, the page plays live input, and
  // a touch held past the hold gate and moved lays ink on the skin.
  await runScript('touch.txt', 'data=touch', 120);
  const canvas = await page.locator('#canvas').boundingBox();
  // The game's area: the largest 1125 x 2436 rectangle in the canvas, centred.
  const scale = Math.min(canvas.width / 1125, canvas.height / 2436);
  const left = canvas.x + (canvas.width - 1125 * scale) / 2;
  const top = canvas.y + (canvas.height - 2436 * scale) / 2;
  const at = (x, y) => ({ x: left + x * scale, y: top + (2436 - y) * scale, id: 1 });
  // Ink is near black; the skin, the outline and the gun's body are not.
  const skin = { x: left + 100 * scale, y: top + 700 * scale, width: 925 * scale, height: 700 * scale };
  const inked = () => darkShare(skin);
  const bare = await inked();
  const cdp = await context.newCDPSession(page);
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [at(560, 1500)] });
  await page.waitForTimeout(1200);
  for (let k = 1; k <= 20; ++k) {
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: [at(560 + 10 * k, 1500 - 15 * k)] });
    await page.waitForTimeout(40);
  }
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  await page.waitForTimeout(300);
  await page.screenshot({ path: join(shotDir, 'web-touch.png') });
  const inkedAfter = await inked();
  // A wide window: the game keeps its portrait shape in the middle, black bars beside it.
  await page.setViewportSize({ width: 892, height: 412 });
  await page.waitForTimeout(800);
  await page.screenshot({ path: join(shotDir, 'web-wide.png') });
  const bars = [await darkShare({ x: 0, y: 0, width: 200, height: 412 }),
                await darkShare({ x: 692, y: 0, width: 200, height: 412 })];
  const middle = await darkShare({ x: 400, y: 100, width: 92, height: 200 });
  check(bars[0] > 0.99 && bars[1] > 0.99 && middle < 0.5,
        `a wide window letterboxes the game (bars ${bars.map((b) => (100 * b).toFixed(0) + '%').join(', ')} black, ` +
        `the middle ${(100 * middle).toFixed(0)}%)`);
  check(inkedAfter > bare + 0.005, `one finger draws on the drawing screen (ink on ${(100 * bare).toFixed(2)}% ` +
        `of the skin before the stroke, ${(100 * inkedAfter).toFixed(2)}% after)`);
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
