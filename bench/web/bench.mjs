// The web programs' speed and size in headless chromium: from each page's load
// (the tutorial's and the calculator's) to its first full frame on a cold cache
// (each run in a new browser context with the cache off): the first frame shown,
// the page's kept copy of the program's first frame, and the program's own
// first frame, from which it answers keys; and the calculator's with a kept
// state, where the page shows no copy (a returning visit); the time from a key
// event to the page's updated rows (the menu's bar moved, a page of lesson 3's
// schedule, a digit typed into the calculator's display line and cleared), and
// the bytes of the pages, their scripts and WebAssembly, plain, gzip and brotli.
// Beside each page, alternating in the same run, a minimal page that shows the
// same first 80 x 25 text in the same colours (its rows written by a script of
// its own, styled by the same page.css, timed the same way); and a first visit's bytes over the wire (the service worker on,
// a server whose answers may be kept, as a static host's are, until the page's
// files are kept and a moment after) against the page alone, and how many of
// them were the other program's. Where a first frame's time goes is given as the
// moments it passes: the page's files arrived, the scripts run, the
// WebAssembly instantiated, the program's main begun, the frame drawn, and
// when the page showed its copy of that frame.
//   node bench/web/bench.mjs [--runs N]   (VK_WEB_DIR: the web build, default build-web)
import { readFileSync, readdirSync, writeFileSync, mkdtempSync, rmSync, copyFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { gzipSync, brotliCompressSync, constants } from 'node:zlib';
import { join, resolve, dirname } from 'node:path';
import { fileURLToPath } from 'node:url';
import { serve, launch } from '../../tests/web/serve.mjs';
import { readKeyFile, typeKeys, waitIdle } from '../../tests/web/drive.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const repo = resolve(here, '../..');
const webDir = resolve(repo, process.env.VK_WEB_DIR || 'build-web');
const runsAt = process.argv.indexOf('--runs');
const runs = runsAt > 0 ? Number(process.argv[runsAt + 1]) : 20;
const keyRounds = 100;

// The middle value, and the one below which 95 in 100 fall.
function median(values) {
  const v = [...values].sort((a, b) => a - b);
  return v[Math.floor(v.length / 2)];
}
function p95(values) {
  const v = [...values].sort((a, b) => a - b);
  return v[Math.min(v.length - 1, Math.floor(v.length * 0.95))];
}
const ms = (x) => x.toFixed(2) + ' ms';

// Press each key in turn, rounds times over, and collect the key-to-rows times.
async function keyTimes(page, keys, rounds) {
  const times = [];
  for (let k = 0; k < rounds; k++) {
    const key = keys[k % keys.length];
    const frames = await page.evaluate(() => vk.stats.frames);
    await page.keyboard.press(key);
    await page.waitForFunction((f) => vk.stats.frames > f, { polling: 1 }, frames);
    await waitIdle(page);
    times.push(await page.evaluate(() => vk.stats.lastFrame - vk.stats.lastKey));
  }
  return times;
}

// The minimal pages: each page's first screen, its rows and their runs of one
// colour as the page draws them, styled by the same page.css, written into the
// page by a script of its own and timed the same way.
function minimalPages(screens) {
  const dir = mkdtempSync(join(tmpdir(), 'vk-minimal-'));
  copyFileSync(join(webDir, 'page.css'), join(dir, 'page.css'));
  writeFileSync(join(dir, 'minimal.js'),
    `'use strict';\nconst screens = ${JSON.stringify(screens)};\n` +
    'const box = document.getElementById("vk-screen");\n' +
    'for (const row of screens[document.body.dataset.screen]) {\n' +
    '  const div = document.createElement("div"); div.className = "vk-row";\n' +
    '  for (const [cls, text] of row) { const s = document.createElement("span"); s.className = cls; s.textContent = text; div.appendChild(s); }\n' +
    '  box.appendChild(div);\n}\n' +
    'window.vkMinimal = performance.now();\n');
  for (const which of Object.keys(screens))
    writeFileSync(join(dir, `${which}.html`), '<!DOCTYPE html><html lang="en"><head><meta charset="utf-8">' +
      '<title>minimal</title><link rel="stylesheet" href="page.css"></head><body data-screen="' + which + '">' +
      '<main><div id="vk-screen"></div></main><script src="minimal.js"></script></body></html>');
  return dir;
}

// The bytes a server sent for a page's visit once done(arg) holds: in all, and for
// the files of the page's own program (the pages' shared files, the icon).
async function visitBytes(page, server, path, done, other, arg) {
  server.stats.files = {};
  const start = server.stats.bytes;
  await page.goto(server.url + path);
  await page.waitForFunction(done, { polling: 20, timeout: 20000 }, arg);
  await new Promise((r) => setTimeout(r, 500));
  const own = Object.entries(server.stats.files).filter(([name]) => !other.test(name)).reduce((a, [, b]) => a + b, 0);
  return { own, all: server.stats.bytes - start };
}

const server = await serve(webDir);
const browser = await launch();
let minimalDir = null;
try {
  // Each page's first screen, for the minimal pages.
  const texts = {};
  for (const [which, path] of [['index', ''], ['vornek', 'vornek.html']]) {
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    await page.goto(server.url + path);
    await page.waitForFunction(() => window.vk && vk.stats.frames > 0 && vk.waiter, { polling: 1 });
    texts[which] = await page.evaluate(() => vk.rows.map((r) => [...r.children].map((s) => [s.className, s.textContent])));
    await context.close();
  }
  minimalDir = minimalPages(texts);
  const minimalServer = await serve(minimalDir);

  // Load to the first full frame, cold, each page beside its minimal peer: the
  // frame shown first (the page's copy of the program's, where it applies) and
  // the program's own; the calculator also with a kept state (its stack's X
  // set), stored in the context before the load, where no copy is shown.
  const visitsOf = [
    { name: 'index.html', path: '', minimal: 'index.html' },
    { name: 'vornek.html', path: 'vornek.html', minimal: 'vornek.html' },
    { name: 'vornek.html with a kept state', path: 'vornek.html', minimal: 'vornek.html',
      state: 'vornek-state 1\nn = 360\nstack[0] = 1234.5\nend\n' },
  ];
  for (const v of visitsOf) Object.assign(v, { shown: [], program: [], snapshot: 0, peer: [] });
  for (let k = 0; k < runs; k++) {
    for (const v of visitsOf) {
      for (const peer of k % 2 ? [true, false] : [false, true]) {
        const context = await browser.createBrowserContext();
        const page = await context.newPage();
        if (v.state && !peer) {
          await page.goto(server.url + 'icon.svg');
          await page.evaluate((text) => localStorage.setItem('vornek.state', text), v.state);
        }
        await page.setCacheEnabled(false);
        if (peer) {
          await page.goto(minimalServer.url + v.minimal);
          await page.waitForFunction(() => window.vkMinimal, { polling: 1 });
          v.peer.push(await page.evaluate(() => vkMinimal));
        } else {
          await page.goto(server.url + v.path);
          await page.waitForFunction(() => window.vk && vk.stats.frames > 0, { polling: 1 });
          const got = await page.evaluate(() => ({ ...vk.stats, snapshot: vk.snapshot }));
          v.shown.push(got.firstFrame);
          v.program.push(got.programFrame);
          v.snapshot += got.snapshot ? 1 : 0;
        }
        await context.close();
      }
    }
  }
  minimalServer.close();

  // Where a first frame's time goes: when the page's last file arrived, when
  // the page's script and the program's had run to the WebAssembly's
  // instantiation, when it was instantiated, when the program's main began
  // (its runtime and files set up), and the program's first frame; when the
  // page showed its copy of that frame; medians of runs/2.
  const steps = { '': {}, 'vornek.html': {} };
  for (let k = 0; k < Math.max(1, runs / 2); k++) {
    for (const path of Object.keys(steps)) {
      const context = await browser.createBrowserContext();
      const page = await context.newPage();
      await page.setCacheEnabled(false);
      await page.evaluateOnNewDocument(() => {
        const at = (name) => { window.vkSteps[name] = performance.now(); };
        window.vkSteps = {};
        let module;
        Object.defineProperty(window, 'Module', { configurable: true, get: () => module, set: (m) => {
          module = m;
          const instantiate = m.instantiateWasm;
          if (instantiate && !m.vkTimed) {
            m.vkTimed = true;
            m.instantiateWasm = (imports, done) => {
              at('scripts run');
              return instantiate(imports, (instance, wasm) => { at('instantiated'); done(instance, wasm); });
            };
            m.onRuntimeInitialized = () => at('main begins');
          }
        } });
      });
      await page.goto(server.url + path);
      await page.waitForFunction(() => window.vk && vk.stats.frames > 0, { polling: 1 });
      const got = await page.evaluate(() => ({
        'files arrived': Math.max(...performance.getEntriesByType('resource').filter((e) => !/icon/.test(e.name))
          .map((e) => e.responseEnd)),
        ...(vk.snapshot ? { 'snapshot shown': vk.stats.firstFrame } : {}),
        ...vkSteps, 'program\'s frame': vk.stats.programFrame }));
      for (const [name, t] of Object.entries(got)) (steps[path][name] ??= []).push(t);
      await context.close();
    }
  }

  // A first visit's bytes, with the service worker, from a server whose answers
  // may be kept (and must be checked again before use), against the page alone:
  // the same page with the service worker refused.
  const keepable = await serve(webDir, 'no-cache');
  const visits = {};
  for (const path of ['', 'vornek.html']) {
    const other = path ? /^\/(index\.html|vktutor\.)/ : /^\/(vornek\.|phone\.)/;
    const files = path ? 8 : 6;
    const kept = (n) => caches.keys().then((k) => k.length ? caches.open(k[0]).then((c) => c.keys()).then((r) => r.length >= n) : false);
    let context = await browser.createBrowserContext();
    let page = await context.newPage();
    const withWorker = await visitBytes(page, keepable, path, kept, other, files);
    await context.close();
    context = await browser.createBrowserContext();
    page = await context.newPage();
    await page.evaluateOnNewDocument(() => {
      Object.defineProperty(navigator, 'serviceWorker', { get: () => undefined });
    });
    const alone = await visitBytes(page, keepable, path, () => window.vk && vk.stats.frames > 0 && vk.waiter, other);
    await context.close();
    visits[path] = { withWorker, alone: alone.own };
  }
  keepable.close();

  // Keys: the menu's bar down and up, then a page of lesson 3's schedule down and up.
  const page = await browser.newPage();
  await page.goto(server.url);
  await page.waitForFunction(() => window.vk && vk.stats.frames > 0 && vk.waiter);
  await page.focus('#vk-screen');
  for (const key of ['x', 'y']) {
    await page.keyboard.press(key);
    await waitIdle(page);
  }
  const menu = await keyTimes(page, ['ArrowDown', 'ArrowUp'], keyRounds);
  const toSchedule = readKeyFile(join(repo, 'tests/web/keys/lesson3.keys'));
  const upTo = toSchedule.findIndex((item) => item.snap === 'schedule');
  await page.reload();
  await page.waitForFunction(() => window.vk && vk.stats.frames > 0 && vk.waiter);
  await typeKeys(page, toSchedule.slice(0, upTo), 'alt', async () => {});
  await waitIdle(page);
  await page.keyboard.press('End');
  await waitIdle(page);
  const schedule = await keyTimes(page, ['Home', 'End'], keyRounds);

  // The calculator: a digit into the display line, and X cleared.
  const calcContext = await browser.createBrowserContext();
  const calc = await calcContext.newPage();
  await calc.goto(server.url + 'vornek.html');
  await calc.waitForFunction(() => window.vk && vk.stats.frames > 0 && vk.waiter);
  await calc.focus('#vk-screen');
  const digits = await keyTimes(calc, ['7', 'x'], keyRounds);
  await calcContext.close();

  // Sizes.
  const files = readdirSync(webDir).filter((f) => /\.(html|js|css|wasm|svg|webmanifest)$/.test(f)).sort();
  let plain = 0, gzip = 0, brotli = 0;
  const sizes = files.map((f) => {
    const bytes = readFileSync(join(webDir, f));
    const g = gzipSync(bytes, { level: 9 }).length;
    const b = brotliCompressSync(bytes, { params: { [constants.BROTLI_PARAM_QUALITY]: 11 } }).length;
    plain += bytes.length;
    gzip += g;
    brotli += b;
    return `  ${f.padEnd(22)} ${String(bytes.length).padStart(8)} ${String(g).padStart(8)} ${String(b).padStart(8)}`;
  });

  for (const v of visitsOf) {
    const peer = median(v.peer);
    const ratio = (times) => (median(times) / peer).toFixed(2);
    console.log(`First full frame shown from the load of ${v.name}, cold cache (${runs} runs, the page's copy ` +
      `of the program's frame in ${v.snapshot}): median ${ms(median(v.shown))}, 95th percentile ${ms(p95(v.shown))}, ` +
      `slowest ${ms(Math.max(...v.shown))}; ${ratio(v.shown)} times the minimal page (aim at most 1.5)`);
    console.log(`  the program's own first frame (keys answered from then): median ${ms(median(v.program))}, ` +
      `95th percentile ${ms(p95(v.program))}; ${ratio(v.program)} times the minimal page`);
    console.log(`  the minimal page of the same text: median ${ms(peer)}, 95th percentile ${ms(p95(v.peer))}`);
  }
  // The moments in the order they came (the copy of the frame is shown before the
  // main thread takes the page's last files in).
  for (const [path, at] of Object.entries(steps))
    console.log(`  where ${path || 'index.html'}'s first frame goes: ` + Object.entries(at)
      .map(([name, t]) => [name, median(t)]).sort((a, b) => a[1] - b[1]).map(([name, t]) => `${name} ${ms(t)}`).join(', '));
  for (const [path, v] of Object.entries(visits))
    console.log(`First visit to ${path || 'index.html'}, bytes over the wire: the page alone ${v.alone}; with the ` +
      `service worker, once its files are kept, ${v.withWorker.all} (${(v.withWorker.all / v.alone).toFixed(2)}x, aim ` +
      `at most 1.25), of them the other program's ${v.withWorker.all - v.withWorker.own}`);
  console.log(`Key event to updated rows, menu bar Down/Up (${keyRounds} keys): median ${ms(median(menu))}, ` +
    `95th percentile ${ms(p95(menu))}, slowest ${ms(Math.max(...menu))}`);
  console.log(`Key event to updated rows, lesson 3 schedule Home/End (${keyRounds} keys): median ` +
    `${ms(median(schedule))}, 95th percentile ${ms(p95(schedule))}, slowest ${ms(Math.max(...schedule))}`);
  console.log(`Key event to updated rows, calculator digit/clear (${keyRounds} keys): median ` +
    `${ms(median(digits))}, 95th percentile ${ms(p95(digits))}, slowest ${ms(Math.max(...digits))}`);
  console.log('Bytes:                    plain     gzip   brotli');
  for (const line of sizes) console.log(line);
  console.log(`  ${'all'.padEnd(22)} ${String(plain).padStart(8)} ${String(gzip).padStart(8)} ${String(brotli).padStart(8)}`);
} finally {
  await browser.close();
  server.close();
  if (minimalDir) rmSync(minimalDir, { recursive: true, force: true });
}
