// The web program in headless chromium, against the headless program: the same
// key file typed into both, and every screen the headless program took compared
// with the page cell for cell (character, colour attribute, cursor, bells). Keys
// go in as the browser's own key events; a run of one key repeated goes in as a
// key held down (its repeats in one go), as the headless script hands such a run
// to the text view. Also: the browser's key events as the PC's keys, the printer's
// bytes, the address and the storage kept off the screen as markup, the bell's
// flash, copying, and the screen's scale.
//   VK_WEB_DIR: the web build (default build-web); VK_SCREENS: the vk_web_screens
//   tool of the normal build (default build/tests/vk_web_screens).
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve, dirname } from 'node:path';
import { fileURLToPath } from 'node:url';
import { serve, launch } from './serve.mjs';
import { keyEvent, readKeyFile, typeKeys, waitIdle, pageScreen } from './drive.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const repo = resolve(here, '../..');
const webDir = resolve(repo, process.env.VK_WEB_DIR || 'build-web');
const screensTool = resolve(repo, process.env.VK_SCREENS || 'build/tests/vk_web_screens');
const scratch = mkdtempSync(join(tmpdir(), 'vk-web-test-'));

let server;
let browser;

before(async () => {
  server = await serve(webDir);
  browser = await launch();
});

after(async () => {
  await browser?.close();
  server?.close();
  rmSync(scratch, { recursive: true, force: true });
});

// The headless program's screens for a key file, with its options.
function headless(keyFile, options = []) {
  const out = join(scratch, `screens-${Math.random().toString(36).slice(2)}.json`);
  execFileSync(screensTool, [join(here, 'keys', keyFile), out, ...options], { cwd: repo });
  return JSON.parse(readFileSync(out, 'utf8'));
}

// A fresh page of the web program at this address query, its first screen shown.
async function openPage(query = '', viewport = { width: 1280, height: 800 }) {
  const page = await browser.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  page.errors = errors;
  await page.setViewport(viewport);
  await page.goto(server.url + query);
  await page.waitForFunction(() => window.vk && vk.stats.frames > 0 && vk.waiter, { timeout: 20000 });
  return page;
}

// Compare a page's screen with a headless one; the message shows each row that differs.
function assertSameScreen(got, want, where) {
  const problems = [];
  for (let r = 0; r < want.rows.length; r++) {
    const wantChars = [...want.rows[r]];
    const gotChars = [...(got.rows[r] || '')];
    for (let c = 0; c < 80; c++) {
      const wantAttr = parseInt(want.attrs[r].substr(2 * c, 2), 16);
      if (gotChars[c] !== wantChars[c] || got.attrs[r][c] !== wantAttr) {
        problems.push(`row ${r} col ${c}: want "${wantChars[c]}" ${wantAttr.toString(16)}, ` +
          `got "${gotChars[c]}" ${(got.attrs[r][c] ?? -1).toString(16)}\n  want |${want.rows[r]}|\n  got  |${got.rows[r]}|`);
        break;
      }
    }
  }
  const [row, col, visible] = want.cursor;
  if (visible) {
    if (!got.cursor.visible || got.cursor.row !== row || got.cursor.col !== col)
      problems.push(`cursor: want ${row},${col}, got ${JSON.stringify(got.cursor)}`);
  } else if (got.cursor.visible) {
    problems.push(`cursor: want hidden, got ${JSON.stringify(got.cursor)}`);
  }
  if (got.bells !== want.beeps) problems.push(`bells: want ${want.beeps}, got ${got.bells}`);
  assert.equal(problems.length, 0, `${where}:\n${problems.join('\n')}`);
}

// Type a key file into a page and compare every screen with the headless run's.
async function runAndCompare(page, keyFile, headlessRun, altStyle = 'alt') {
  const items = readKeyFile(join(here, 'keys', keyFile));
  let taken = 0;
  await typeKeys(page, items, altStyle, async (name) => {
    const want = headlessRun.snaps[taken++];
    assert.equal(want.name, name);
    assertSameScreen(await pageScreen(page), want, `${keyFile} at ${name} (${altStyle})`);
  });
  assert.equal(taken, headlessRun.snaps.length);
  await waitIdle(page);
  if (headlessRun.status !== null) {
    assert.equal(await page.evaluate(() => vk.status), headlessRun.status);
    assertSameScreen(await pageScreen(page), headlessRun.last, `${keyFile} at its end`);
  }
  assert.deepEqual(page.errors, []);
}

test('the sponsor screen, the title screen and the menu are the headless program\'s', async () => {
  const page = await openPage();
  await runAndCompare(page, 'opening.keys', headless('opening.keys'));
  assert.match(await page.$eval('#vk-end', (e) => e.textContent), /has ended/);
  await page.close();
});

test('lesson 3 to its schedule and back is the headless program\'s', async () => {
  const want = headless('lesson3.keys');
  for (const style of ['alt', 'alt-shift', 'esc']) {
    const page = await openPage();
    await runAndCompare(page, 'lesson3.keys', want, style);
    // Nothing printed: no printer's file, nothing offered.
    assert.equal(await page.$eval('#vk-printer', (e) => e.disabled && e.textContent), 'Nothing printed');
    await page.close();
  }
});

test('lesson 1\'s help view is the headless program\'s, a held key taken together', async () => {
  const page = await openPage();
  await runAndCompare(page, 'help.keys', headless('help.keys'));
  await page.close();
});

test('the monochrome palette is the headless program\'s', async () => {
  const page = await openPage('?palette=mono');
  await runAndCompare(page, 'opening.keys', headless('opening.keys', ['--mono']));
  await page.close();
});

test('the printer\'s file is offered with the bytes the headless program printed', async () => {
  const printed = join(scratch, 'PRN');
  const want = headless('lesson3.keys', ['--arg', '2', '--printer', printed]);
  const wantBytes = [...readFileSync(printed)];
  assert.ok(wantBytes.length > 0);
  const page = await openPage('?arg=2');
  await runAndCompare(page, 'lesson3.keys', want);
  assert.equal(await page.$eval('#vk-printer', (e) => e.textContent), `Printed: ${wantBytes.length} bytes`);
  await page.click('#vk-printer');
  const offered = await page.evaluate(async () => {
    const link = document.getElementById('vk-download');
    return [...new Uint8Array(await (await fetch(link.href)).arrayBuffer())];
  });
  assert.deepEqual(offered, wantBytes);
  const shown = await page.$eval('#vk-paper-text', (e) => e.textContent);
  assert.match(shown, /the sprintf str is =2774\.10 *\n/);
  await page.close();
});

test('nothing from the address or the storage becomes markup', async () => {
  const hostile = '<img src=x onerror="window.vkBroken=1">';
  const page = await openPage('?arg=' + encodeURIComponent(hostile) + '&palette=' + encodeURIComponent(hostile));
  await page.evaluate((text) => localStorage.setItem('vktutor.bell', text), hostile);
  await page.reload();
  await page.waitForFunction(() => window.vk && vk.stats.frames > 0 && vk.waiter);
  const want = headless('opening.keys', ['--arg', hostile.slice(0, 32)]);
  assertSameScreen(await pageScreen(page), want.snaps[0], 'the sponsor screen');
  assert.equal(await page.evaluate(() => document.querySelectorAll('img').length), 0);
  assert.equal(await page.evaluate(() => window.vkBroken), undefined);
  assert.equal(await page.$eval('#vk-bell', (e) => e.value), 'sound');
  await page.close();
});

test('an argument in the address is never an option', async () => {
  const page = await openPage('?arg=--help');
  const want = headless('opening.keys', ['--arg', '--', '--arg', '--help']);
  assertSameScreen(await pageScreen(page), want.snaps[0], 'the sponsor screen');
  await page.close();
});

// Browser key events, as the browser gives them, and the PC's KeyCodes they must
// be: the numbers of the PC's scan-code tables.
const eventTable = [
  { press: 'F1', want: -59 },
  { press: 'F5', want: -63 },
  { press: 'Enter', want: 13 }, // lesson 1 from the menu, so that no key ends the program
  { press: 'F10', want: -68 },
  { press: 'F4', mods: ['Alt'], want: -107 },
  { press: 'F4', mods: ['Alt', 'Shift'], want: -107 },
  { press: 'F1', mods: ['Shift'], want: -84 },
  { press: 'F2', mods: ['Control'], want: -95 },
  { press: 'PageDown', mods: ['Control'], want: -118 },
  { press: 'PageUp', mods: ['Control'], want: -132 },
  { press: 'ArrowLeft', mods: ['Control'], want: -115 },
  { press: 'ArrowUp', want: -72 },
  { press: 'End', want: -79 },
  { press: 'Insert', want: -82 },
  { press: 'Delete', want: -83 },
  { press: 'KeyF', mods: ['Alt'], want: -33 },
  { press: 'KeyA', mods: ['Control'], want: 1 },
  { press: 'KeyS', want: 115 },
  { press: 'Digit5', want: 53 },
  { press: 'Escape', want: 27 },
];

test('browser key events are the PC\'s keys, and the browser does not act on them', async () => {
  const page = await openPage();
  await page.evaluate(() => { window.vkSamePage = 1; });
  for (const e of eventTable) {
    for (const m of e.mods || []) await page.keyboard.down(m);
    await page.keyboard.press(e.press);
    for (const m of [...(e.mods || [])].reverse()) await page.keyboard.up(m);
    const got = await page.evaluate(() => Module._web_key_last());
    assert.equal(got, e.want, `${(e.mods || []).join('+')} ${e.press}`);
  }
  // F5 did not reload the page, nor did any other key leave it.
  assert.equal(await page.evaluate(() => window.vkSamePage), 1);
  // Tab is the page's: it takes the focus from the screen, and Shift-Tab brings it back.
  const before = await page.evaluate(() => Module._web_key_last());
  await page.keyboard.press('Tab');
  assert.notEqual(await page.evaluate(() => document.activeElement.id), 'vk-screen');
  await page.keyboard.down('Shift');
  await page.keyboard.press('Tab');
  await page.keyboard.up('Shift');
  assert.equal(await page.evaluate(() => document.activeElement.id), 'vk-screen');
  assert.equal(await page.evaluate(() => Module._web_key_last()), before);
  await page.close();
});

test('a selection is copied with Ctrl-C, which the program then does not take', async () => {
  const page = await openPage();
  const copied = await page.evaluate(() => {
    const range = document.createRange();
    range.setStartBefore(vk.rows[2]);
    range.setEndAfter(vk.rows[4]);
    getSelection().removeAllRanges();
    getSelection().addRange(range);
    return getSelection().toString();
  });
  assert.match(copied, /THE VORNEK TUTORIAL[^\n]*\n/);
  const keys = await page.evaluate(() => vk.stats.keys);
  await page.keyboard.down('Control');
  await page.keyboard.press('KeyC');
  await page.keyboard.up('Control');
  assert.equal(await page.evaluate(() => vk.stats.keys), keys);
  await page.close();
});

test('the bell flashes the screen when the user chose a flash', async () => {
  const page = await openPage();
  await page.select('#vk-bell', 'flash');
  await page.reload();
  await page.waitForFunction(() => window.vk && vk.stats.frames > 0 && vk.waiter);
  assert.equal(await page.$eval('#vk-bell', (e) => e.value), 'flash');
  await page.evaluate(() => {
    window.vkFlashes = 0;
    new MutationObserver(() => {
      if (document.getElementById('vk-screen').classList.contains('vk-flash')) window.vkFlashes++;
    }).observe(document.getElementById('vk-screen'), { attributes: true });
  });
  await page.focus('#vk-screen');
  for (const key of ['x', 'y', 'q']) {
    await page.keyboard.press(key);
    await waitIdle(page);
  }
  assert.equal(await page.evaluate(() => vk.stats.bells), 1);
  await page.waitForFunction(() => window.vkFlashes === 1);
  await page.close();
});

test('the screen fills the window with cells of one shape, and tells a screen reader', async () => {
  const shapes = [];
  for (const viewport of [{ width: 800, height: 600 }, { width: 1600, height: 1000 }, { width: 1200, height: 400 }]) {
    const page = await openPage('', viewport);
    const box = await page.$eval('#vk-screen', (e) => {
      const r = e.getBoundingClientRect();
      return { width: r.width, height: r.height };
    });
    assert.ok(box.width <= viewport.width && box.height <= viewport.height, JSON.stringify(box));
    assert.ok(box.width > viewport.width * 0.8 || box.height > viewport.height * 0.8, JSON.stringify(box));
    shapes.push(box.width / box.height);
    if (shapes.length === 1) {
      assert.match(await page.$eval('#vk-screen', (e) => e.getAttribute('aria-label')), /25 rows of 80/);
      assert.match(await page.$eval('#vk-live', (e) => e.textContent), /THE VORNEK TUTORIAL/);
      await page.keyboard.press('x');
      await waitIdle(page);
      assert.match(await page.$eval('#vk-live', (e) => e.textContent), /THE VORNEK\(TM\)/);
    }
    await page.close();
  }
  for (const shape of shapes) assert.ok(Math.abs(shape / shapes[0] - 1) < 0.02, String(shapes));
});
