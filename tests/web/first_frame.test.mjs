// The programs' first frames as the pages keep them (their <template>s, shown
// before the program has run): in headless chromium, each kept frame is the
// program's own first frame, row for row (every span's class, aria-hidden and
// text) with its cursor, and the program's first draw over it changes nothing
// on the screen; where the program's first screen would differ (the
// tutorial's argument, the calculator's kept state, the phone face) the page
// shows no kept frame and the first rows shown are the program's; and keys,
// a paste and phone taps given before the program runs all reach it, in order.
//   VK_WEB_DIR: the web build (default build-web).
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { join, resolve, dirname } from 'node:path';
import { fileURLToPath } from 'node:url';
import { serve, launch } from './serve.mjs';
import { waitIdle } from './drive.mjs';
import { firstFrameCases, firstFrameCommand, recordFrames, inlineScriptSource } from './first_frame.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const repo = resolve(here, '../..');
const webDir = resolve(repo, process.env.VK_WEB_DIR || 'build-web');

let server;
let browser;

before(async () => {
  server = await serve(webDir);
  browser = await launch();
});

after(async () => {
  await browser?.close();
  server?.close();
});

// A page in a browser context of its own (its storage empty, as on a first
// visit, unless storage is given), its rows recorded as first shown and as the
// program first drew them.
async function openRecorded(query, { viewport = { width: 1280, height: 800 }, storage = {} } = {}) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  page.done = () => context.close();
  page.errors = [];
  page.on('pageerror', (e) => page.errors.push(e.message));
  await page.setViewport(viewport);
  if (Object.keys(storage).length) {
    // The storage of the pages' origin, set from a page of it that runs nothing.
    await page.goto(server.url + 'icon.svg');
    await page.evaluate((storage) => {
      for (const [key, value] of Object.entries(storage)) localStorage.setItem(key, value);
    }, storage);
  }
  await page.evaluateOnNewDocument(() => {
    window.vkRefused = [];
    document.addEventListener('securitypolicyviolation', (e) => vkRefused.push(`${e.violatedDirective} ${e.blockedURI}`));
  });
  await recordFrames(page);
  await page.goto(server.url + query, { waitUntil: 'domcontentloaded' });
  await page.waitForFunction(() => window.vk && vk.stats.frames > 0 && vk.waiter, { timeout: 20000 });
  return page;
}

test('each page\'s kept first frame is its program\'s own first frame, and that frame changes nothing shown', async () => {
  for (const page of ['index.html', 'vornek.html']) {
    const html = readFileSync(join(webDir, page), 'utf8');
    assert.ok(html.includes(`script-src 'self' 'wasm-unsafe-eval' ${inlineScriptSource(html)};`),
      `${page}: its policy does not allow its inline script as it is; ${firstFrameCommand} writes its hash`);
  }
  for (const c of firstFrameCases) {
    const page = await openRecorded(c.query);
    const shown = await page.evaluate(() => vkShownRows);
    const drawn = await page.evaluate(() => vkProgramRows);
    const where = `${c.page}'s ${c.template} (${c.query || 'index.html'})`;
    assert.ok(shown.snapshot, `${where}: the kept frame is not shown (${firstFrameCommand}?)`);
    assert.deepEqual(await page.evaluate(() => vkRefused), [], `${where}: the page's policy refused`);
    assert.ok(shown.loading, `${where}: the loading line went before the program's own frame`);
    assert.deepEqual(shown.nodes, [...Array(25).fill('vk-row'), 'vk-cursor'], `${where}: the screen holds more than its rows`);
    for (let r = 0; r < 25; r++)
      assert.deepEqual(shown.rows[r], drawn.rows[r], `${where}, row ${r}: the program's first screen has ` +
        `changed; ${firstFrameCommand} writes the pages' first frames again (then build the web pages)`);
    const cursor = await page.evaluate((id) => document.getElementById(id).dataset.cursor, c.template);
    const { row, col, visible } = drawn.cursor;
    assert.equal(cursor, `${row} ${col} ${visible ? 1 : 0}`, `${where}: the cursor; ${firstFrameCommand}`);
    // The program's draw over the kept frame left the spans and the screen as they were.
    const [before, after] = await page.evaluate(() => [vkBeforeDraw, vkAfterDraw]);
    assert.equal(after.replaced, 0, `${where}: the program's first draw replaced ${after.replaced} spans`);
    assert.equal(after.box, before.box, `${where}: the screen moved or changed size at the program's first frame`);
    // The copy was shown at the size page.js fits the screen to.
    assert.equal(await page.evaluate(() => document.getElementById('vk-screen').style.getPropertyValue('--vk-font')),
      shown.font, `${where}: the page's script fits the screen otherwise than page.js`);
    const stats = await page.evaluate(() => ({ ...vk.stats, loading: !document.getElementById('vk-loading').hidden }));
    assert.ok(stats.firstFrame > 0 && stats.firstFrame < stats.programFrame, `${where}: ${JSON.stringify(stats)}`);
    assert.equal(stats.loading, false);
    assert.deepEqual(page.errors, []);
    await page.done();
  }
  // Fitted alike by the width and by the height, on a phone's width too.
  for (const viewport of [{ width: 800, height: 600 }, { width: 1200, height: 400 }, { width: 412, height: 915 }]) {
    const page = await openRecorded('', { viewport });
    const [shown, font] = await page.evaluate(() => [vkShownRows.font,
      document.getElementById('vk-screen').style.getPropertyValue('--vk-font')]);
    assert.equal(shown, font, `at ${viewport.width} x ${viewport.height}`);
    await page.done();
  }
});

test('where the program\'s first screen may differ, no kept frame is shown and the first rows are the program\'s', async () => {
  const keptX = 'vornek-state 1\nstack[0] = 4321.5\nn = 12\nend\n';
  const cases = [
    { why: 'the tutorial with an argument', query: '?arg=2' },
    { why: 'the calculator with a kept state', query: 'vornek.html', storage: { 'vornek.state': keptX },
      want: (rows) => rows[7].slice(29, 49).trim() === '4321.50' && rows[1].includes('n=12.00') },
    { why: 'the calculator on a narrow window (its phone face)', query: 'vornek.html', viewport: { width: 375, height: 667 } },
    { why: 'the calculator with the phone face chosen', query: 'vornek.html', storage: { 'vornek.face': 'phone' } },
    { why: 'the page asked for the program\'s own frame', query: 'index.html?first=off' },
  ];
  for (const c of cases) {
    const page = await openRecorded(c.query, c);
    const shown = await page.evaluate(() => vkShownRows);
    assert.equal(shown.snapshot, false, `${c.why}: the kept frame was shown`);
    assert.ok(shown.rows.every((row) => row.length === 0 || row.every(([, , text]) => !text.trim())),
      `${c.why}: rows were shown before the program's own`);
    const stats = await page.evaluate(() => vk.stats);
    assert.equal(stats.firstFrame, stats.programFrame, c.why);
    if (c.want) {
      const rows = (await page.evaluate(() => vkProgramRows)).rows.map((row) => row.map(([, , text]) => text).join(''));
      assert.ok(c.want(rows), `${c.why}: the first frame is not the kept state's:\n${rows.join('\n')}`);
    }
    assert.deepEqual(page.errors, []);
    await page.done();
  }
});

// Hold the program's WebAssembly back for a while, so that the page shows its
// kept frame (or its phone face) well before the program runs.
async function holdWasm(page, ms) {
  await page.setRequestInterception(true);
  page.on('request', (req) => {
    if (req.url().endsWith('.wasm')) setTimeout(() => req.continue(), ms);
    else req.continue();
  });
}

const displayLine = (page) => page.evaluate(() => vk.rows[7].textContent.slice(29, 49).trim());
const stackY = (page) => page.evaluate(() => vk.rows[3].textContent.slice(29, 49).trim());

test('keys, a paste and a tap on the keypad picture given before the program runs all reach it, in order', async () => {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport({ width: 1280, height: 800 });
  await holdWasm(page, 1500);
  await page.goto(server.url + 'vornek.html', { waitUntil: 'domcontentloaded' });
  await page.waitForFunction(() => window.vk && vk.stats.firstFrame > 0);
  await page.focus('#vk-screen');
  // 12, then "34" pasted, then .5 Enter 9 Enter, 7 tapped on the picture, +:
  // X is 9 + 7, Y the 1234.5 below.
  for (const key of ['1', '2']) await page.keyboard.press(key);
  await page.evaluate(() => {
    const data = new DataTransfer();
    data.setData('text/plain', '34');
    document.getElementById('vk-screen').dispatchEvent(
      new ClipboardEvent('paste', { clipboardData: data, bubbles: true, cancelable: true }));
  });
  for (const key of ['.', '5', 'Enter', '9', 'Enter']) await page.keyboard.press(key);
  const seven = await page.evaluate(() => {
    const r = vk.rows[9].getBoundingClientRect();
    return { x: r.left + 48.5 * r.width / 80, y: r.top + r.height / 2, shown: vk.rows[9].textContent[48] };
  });
  assert.equal(seven.shown, '7');
  await page.mouse.click(seven.x, seven.y);
  await page.keyboard.press('+');
  const early = await page.evaluate(() => ({ run: Boolean(Module.calledRun), waiting: vk.early.length, snapshot: vk.snapshot }));
  assert.deepEqual(early, { run: false, waiting: 10, snapshot: true });
  await page.waitForFunction(() => vk.stats.frames > 0 && vk.waiter && !vk.early.length, { timeout: 20000 });
  await waitIdle(page);
  assert.equal(await displayLine(page), '16.00');
  assert.equal(await stackY(page), 'Y=1234.50');
  assert.equal(await page.evaluate(() => vk.stats.keys), 11);
  await context.close();
});

test('taps on the phone face before the program runs reach it, in order', async () => {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport({ width: 375, height: 667, hasTouch: true, isMobile: true });
  await holdWasm(page, 1500);
  await page.goto(server.url + 'vornek.html', { waitUntil: 'domcontentloaded' });
  await page.waitForFunction(() => document.querySelectorAll('#vk-ph-pad button').length > 0);
  for (const name of ['5', '6', '.', '2'])
    await page.evaluate((name) => [...document.querySelectorAll('#vk-ph-pad button')].find((b) => b.textContent === name).click(), name);
  assert.equal(await page.evaluate(() => Module.calledRun ? -1 : vk.early.length), 4);
  await page.waitForFunction(() => vk.stats.frames > 0 && vk.waiter && !vk.early.length, { timeout: 20000 });
  await waitIdle(page);
  assert.equal(await displayLine(page), '56.20');
  await context.close();
});
