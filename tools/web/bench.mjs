// The web build's benchmark: the page in Debian's headless Chromium against the desktop
// program on the same machine, in one run, with the ratios the web build is held to.
//
//   node tools/web/bench.mjs SITE_DIR DESKTOP_PROGRAM
//
// start-up: desktop, the program started until its first frame is rendered (offscreen, as
//           --screenshot FILE --frames 1 does, PNG written), and until its first frame has run
//           at all (--headless, a one-frame script); web, from navigation to the first frame
//           drawn (download from localhost, compile, the data file, the game's set-up, the
//           first frame in the canvas). Each run starts from a new data folder.
// download: what the page fetches (html, js, wasm, data), compressed with gzip -9.
//
// Not measured here: a drawing frame's cost. The game's own step of a drawing frame is too
// cheap to time apart from the scripts around it, and the windowed desktop has no scripted
// stroke to time its drawing against.
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { gzipSync } from 'node:zlib';
import { chromium } from 'playwright-core';
import { startServer } from './serve.mjs';
import { findChromium, chromiumArgs } from './chromium.mjs';

const [siteDir, desktopGiven] = process.argv.slice(2);
const desktop = desktopGiven && resolve(desktopGiven);
if (!siteDir || !desktopGiven) {
  console.error('usage: node tools/web/bench.mjs SITE_DIR DESKTOP_PROGRAM');
  process.exit(2);
}
const scripts = join(resolve(siteDir), 'scripts');
const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];

function desktopSeconds(args) {
  const data = mkdtempSync(join(tmpdir(), 'vr-bench-'));
  try {
    const start = process.hrtime.bigint();
    execFileSync(desktop, [...args, '--data-dir', join(data, 'd')],
                 { stdio: ['ignore', 'ignore', 'ignore'], cwd: data });
    return Number(process.hrtime.bigint() - start) / 1e9;
  } finally {
    rmSync(data, { recursive: true, force: true });
  }
}

const server = await startServer(siteDir);
const base = `http://127.0.0.1:${server.address().port}/`;
const browser = await chromium.launch({ executablePath: findChromium(), args: chromiumArgs() });
let runs = 0;
async function page(query, until) {
  const context = await browser.newContext({ viewport: { width: 412, height: 892 } });
  const tab = await context.newPage();
  await tab.goto(`${base}?data=bench${++runs}&${query}`);
  await tab.waitForFunction(until, null, { timeout: 300000, polling: 50 });
  const result = await tab.evaluate(() => ({ first: Module.vrFirstFrameMs,
    script: (Module.vrEvents.find((e) => e.name === 'script') || {}) }));
  await context.close();
  if (result.script.status) throw new Error(`a benchmark script failed in the page: ${result.script.text}`);
  return result;
}

const rounds = 5;
const figures = { desktopRendered: [], desktopHeadless: [], web: [] };
for (let i = 0; i < rounds; ++i) {
  figures.desktopRendered.push(desktopSeconds(['--screenshot', 'first.png', '--frames', '1']));
  figures.desktopHeadless.push(desktopSeconds(['--headless', '--script', join(scripts, 'startup.txt')]));
  figures.web.push((await page('', () => window.Module && Module.vrFirstFrameMs > 0)).first / 1000);
}
await browser.close();
server.close();

let download = 0;
for (const file of ['index.html', 'vellum-row.js', 'vellum-row.wasm', 'vellum-row.data'])
  download += gzipSync(readFileSync(join(siteDir, file)), { level: 9 }).length;

const ms = (s) => (s * 1000).toFixed(0) + ' ms';
const web = median(figures.web);
const rendered = median(figures.desktopRendered);
const headless = median(figures.desktopHeadless);
console.log(`medians of ${rounds} rounds`);
console.log(`start-up, web page to its first frame           ${ms(web)}`);
console.log(`start-up, desktop to its first frame rendered   ${ms(rendered)}  ratio ${(web / rendered).toFixed(2)} (target <= 2)`);
console.log(`start-up, desktop to its first frame, headless  ${ms(headless)}  ratio ${(web / headless).toFixed(2)}`);
console.log(`download  ${(download / 1e6).toFixed(2)} MB compressed (target <= 20 MB)`);
