// The web programs' speed and size in headless chromium: from each page's load
// (the tutorial's and the calculator's) to its first full frame on a cold cache
// (each run in a new browser context with the cache off), the time from a key
// event to the page's updated rows (the menu's bar moved, a page of lesson 3's
// schedule, a digit typed into the calculator's display line and cleared), and
// the bytes of the pages, their scripts and WebAssembly, plain, gzip and brotli.
//   node bench/web/bench.mjs [--runs N]   (VK_WEB_DIR: the web build, default build-web)
import { readFileSync, readdirSync } from 'node:fs';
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

const server = await serve(webDir);
const browser = await launch();
try {
  // Load to the first full frame, cold.
  const first = { '': [], 'vornek.html': [] };
  for (let k = 0; k < runs; k++) {
    for (const path of Object.keys(first)) {
      const context = await browser.createBrowserContext();
      const page = await context.newPage();
      await page.setCacheEnabled(false);
      await page.goto(server.url + path);
      await page.waitForFunction(() => window.vk && vk.stats.frames > 0, { polling: 1 });
      first[path].push(await page.evaluate(() => vk.stats.firstFrame));
      await context.close();
    }
  }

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

  for (const [path, times] of Object.entries(first))
    console.log(`First full frame from the load of ${path || 'index.html'}, cold cache (${runs} runs): median ` +
      `${ms(median(times))}, 95th percentile ${ms(p95(times))}, slowest ${ms(Math.max(...times))}`);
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
}
