// The web build's benchmark: the page in Debian's headless Chromium against the desktop
// program in a window on the same machine, both measured here in one run, with the ratios the
// web build is held to.
//
//   node tools/web/bench.mjs SITE_DIR DESKTOP_PROGRAM
//
// start-up: from the start to the end of the first frame drawn (on both sides until the
//           graphics driver has drawn it, as below), each run on a new data folder.
//           Desktop: the program as a player starts it, in a window (on the DISPLAY given, else
//           on an Xvfb server of its own), from the moment it is spawned to the end of its first
//           frame as its --frame-times line says (then it is stopped). Web: from the page's
//           navigation to the end of its first frame (download from localhost, compile, the
//           data, the browser's storage, the game's set-up, the first frame in the canvas). The
//           page's start-up is also printed step by step (its performance marks). Each round
//           loads the page twice: in the browser the rounds share, in a context of its own (no
//           cache, storage or process of the page's kept from an earlier round), and in a
//           browser started for it, in which a page of its own has only started the GPU process,
//           as a browser that is already running has: the first visit cold, also in the
//           browser's processes (their shader and font caches).
// drawing:  the same script (scripts/drawing.txt) on both sides, one step a frame, every frame
//           drawn: a returning player's first customer and one long stroke. A drawing frame is
//           one with the finger down past the hold gate (its first second); its time is the
//           frame's input, step, drawing and presenting, until the graphics driver has carried
//           the drawing out (Window::Finish: the browser draws in its GPU process, later), and
//           without any wait for the screen (the desktop runs with SDL_RENDER_VSYNC=0).
// download: what the page fetches (html, js, wasm, data), compressed with gzip -9.
import { execFileSync, spawn } from 'node:child_process';
import { mkdtempSync, readFileSync, readdirSync, rmSync } from 'node:fs';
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
const now = () => performance.timeOrigin + performance.now();
// The window the desktop program and the page both draw at.
const size = { width: 450, height: 975 };
// A drawing frame is past the hold gate: the finger's first second on the skin is left out.
const gateFrames = 60;

// An X server for the desktop's window when there is no display.
async function ensureDisplay() {
  if (process.env.DISPLAY) return { display: process.env.DISPLAY, stop() {} };
  const server = spawn('Xvfb', ['-displayfd', '3', '-screen', '0', '1280x1024x24', '-nolisten', 'tcp'],
                       { stdio: ['ignore', 'ignore', 'ignore', 'pipe'] });
  const display = await new Promise((done, fail) => {
    let text = '';
    server.stdio[3].on('data', (chunk) => {
      text += chunk;
      if (text.includes('\n')) done(':' + text.trim());
    });
    server.once('error', (e) => fail(new Error(`cannot start Xvfb (${e.message}); install xvfb or set DISPLAY`)));
    server.once('exit', (code) => fail(new Error(`Xvfb ended (${code}) before it gave a display`)));
  });
  return { display, stop() { server.kill(); } };
}

// Runs the desktop program in a window on a fresh data folder with --frame-times; calls
// onFrame(line) for each frame's line until it returns true, then stops the program.
async function desktopRun(args, env, onFrame) {
  const data = mkdtempSync(join(tmpdir(), 'vr-bench-'));
  try {
    const child = spawn(desktop, [...args, '--data-dir', join(data, 'd'), '--frame-times', '-'],
                        { cwd: data, env: { ...process.env, ...env }, stdio: ['ignore', 'pipe', 'pipe'] });
    let errors = '';
    child.stderr.on('data', (chunk) => { errors = (errors + chunk).slice(-4000); });
    let pending = '';
    let stopped = false;
    child.stdout.on('data', (chunk) => {
      pending += chunk;
      let at;
      while (!stopped && (at = pending.indexOf('\n')) >= 0) {
        const [frame, endMs, workMs, down] = pending.slice(0, at).split(' ').map(Number);
        pending = pending.slice(at + 1);
        if (onFrame({ frame, endMs, workMs, down })) {
          stopped = true;
          child.kill('SIGTERM');
        }
      }
    });
    const code = await new Promise((done) => child.once('exit', (c, signal) => done(signal ? 0 : c)));
    if (code !== 0) throw new Error(`the desktop program failed (${code}):\n${errors}`);
  } finally {
    rmSync(data, { recursive: true, force: true });
  }
}

// The drawing frames' times among a run's frames.
function drawingFrames(frames) {
  const times = [];
  let held = 0;
  for (const f of frames) {
    held = f.down ? held + 1 : 0;
    if (held > gateFrames) times.push(f.workMs);
  }
  if (times.length < 100) throw new Error(`only ${times.length} drawing frames in the run`);
  return times;
}

function desktopHeadlessStartup() {
  const data = mkdtempSync(join(tmpdir(), 'vr-bench-'));
  try {
    const start = now();
    execFileSync(desktop, ['--headless', '--script', join(scripts, 'startup.txt'), '--data-dir', join(data, 'd')],
                 { stdio: ['ignore', 'ignore', 'ignore'], cwd: data });
    return now() - start;
  } finally {
    rmSync(data, { recursive: true, force: true });
  }
}

const x = await ensureDisplay();
const server = await startServer(siteDir);
const base = `http://127.0.0.1:${server.address().port}/`;
const browser = await chromium.launch({ executablePath: findChromium(), args: chromiumArgs() });
let runs = 0;
async function page(query, until, evaluate, on = browser) {
  const context = await on.newContext({ viewport: size });
  const tab = await context.newPage();
  await tab.goto(`${base}?data=bench${++runs}&${query}`);
  await tab.waitForFunction(until, null, { timeout: 300000, polling: 50 });
  const result = await tab.evaluate(evaluate);
  await context.close();
  return result;
}

const desktopEnv = { DISPLAY: x.display, SDL_RENDER_VSYNC: '0' };
const rounds = 5;
const drawRounds = 3;
const figures = { desktop: [], headless: [], web: [], webCold: [], steps: {}, desktopDraw: [], webDraw: [] };
const firstFrame = () => window.Module && Module.vrFirstFrameMs > 0;
try {
  for (let i = 0; i < rounds; ++i) {
    const spawned = now();
    await desktopRun([], desktopEnv, (f) => {
      figures.desktop.push(f.endMs - spawned);
      return true;
    });
    figures.headless.push(desktopHeadlessStartup());
    // frametimes=1, as the desktop's --frame-times: the first frame, too, counts once drawn.
    const web = await page('frametimes=1', firstFrame, () => {
      const steps = {};
      for (const e of performance.getEntriesByType('resource')) {
        const name = e.name.split('/').pop();
        if (/^vellum-row[.-]/.test(name)) steps[`${name} fetched`] = e.responseEnd;
      }
      for (const e of performance.getEntriesByType('mark'))
        if (e.name.startsWith('vr:')) steps[e.name.slice(3)] = e.startTime;
      return { first: Module.vrFirstFrameMs, steps };
    });
    figures.web.push(web.first);
    for (const [step, ms] of Object.entries(web.steps)) (figures.steps[step] = figures.steps[step] || []).push(ms);
    const fresh = await chromium.launch({ executablePath: findChromium(), args: chromiumArgs() });
    try {
      const gpu = await fresh.newPage();
      await gpu.setContent('<canvas></canvas><script>document.querySelector("canvas").getContext("webgl").clear(0)</script>');
      await gpu.close();
      figures.webCold.push(await page('frametimes=1', firstFrame, () => Module.vrFirstFrameMs, fresh));
    } finally {
      await fresh.close();
    }
  }
  for (let i = 0; i < drawRounds; ++i) {
    const frames = [];
    await desktopRun(['--script', join(scripts, 'drawing.txt')], desktopEnv, (f) => {
      frames.push(f);
      return false;
    });
    figures.desktopDraw.push(median(drawingFrames(frames)));
    const web = await page('script=scripts/drawing.txt&budget=0&frametimes=1',
                           () => window.Module && Module.vrEvents.some((e) => e.name === 'script'),
                           () => ({ script: Module.vrEvents.find((e) => e.name === 'script'),
                                    frames: Module.vrFrameTimes }));
    if (web.script.status) throw new Error(`the drawing script failed in the page: ${web.script.text}`);
    figures.webDraw.push(median(drawingFrames(web.frames.map(([frame, endMs, workMs, down]) => ({ frame, endMs, workMs, down })))));
  }
} finally {
  await browser.close();
  server.close();
  x.stop();
}

let download = 0;
const fetched = readdirSync(siteDir).filter((f) => /^(index\.html|vellum-row[.-].*)$/.test(f));
for (const file of fetched) download += gzipSync(readFileSync(join(siteDir, file)), { level: 9 }).length;

const ms = (v) => v.toFixed(0).padStart(4) + ' ms';
const web = median(figures.web);
const windowed = median(figures.desktop);
console.log(`the page's start-up, step by step (medians of ${rounds}, ms from navigation):`);
for (const [step, values] of Object.entries(figures.steps).sort((a, b) => median(a[1]) - median(b[1])))
  console.log(`  ${step.padEnd(26)} ${median(values).toFixed(1).padStart(6)}`);
console.log(`medians of ${rounds} rounds (start-up) and ${drawRounds} (drawing)`);
console.log(`start-up, web page to its first frame              ${ms(web)}`);
console.log(`start-up, desktop window to its first frame        ${ms(windowed)}  ratio ${(web / windowed).toFixed(2)} (target <= 2)`);
const cold = median(figures.webCold);
console.log(`start-up, web page in a browser started for it     ${ms(cold)}  ratio ${(cold / windowed).toFixed(2)} to the desktop's`);
console.log(`start-up, desktop headless, one frame, whole run   ${ms(median(figures.headless))}  (no window; for reference)`);
const webDraw = median(figures.webDraw);
const desktopDraw = median(figures.desktopDraw);
console.log(`drawing frame, web page                            ${webDraw.toFixed(2).padStart(7)} ms`);
console.log(`drawing frame, desktop window                      ${desktopDraw.toFixed(2).padStart(7)} ms  ratio ${(webDraw / desktopDraw).toFixed(2)} (target <= 3)`);
console.log(`download  ${(download / 1e6).toFixed(2)} MB compressed (${fetched.join(', ')}; target <= 20 MB)`);
