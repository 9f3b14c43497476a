// The web programs in headless chromium, against the headless programs: the same
// key file typed into both, and every screen the headless program took compared
// with the page cell for cell (character, colour attribute, cursor, bells). Keys
// go in as the browser's own key events; a run of one key repeated goes in as a
// key held down (its repeats in one go), as the headless script hands such a run
// to the text view. Also: the browser's key events as the PC's keys, the printer's
// bytes, the address and the storage kept off the screen as markup, the bell's
// flash, copying, and the screen's scale; the tutorial's end leading to the
// calculator; the on-screen keys and keypad taps on a phone; the calculator's
// state kept across a reload and a bad one set aside, and shared by two tabs; an
// address argument the calculator does not take; paste; what a screen
// reader is told; the high-contrast palette; the load failures said; the
// browser's own shortcuts left alone; the pages offline.
//   VK_WEB_DIR: the web build (default build-web); VK_SCREENS: the vk_web_screens
//   tool of the normal build (default build/tests/vk_web_screens).
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, copyFileSync, readdirSync } from 'node:fs';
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

// The headless calculator's screens for a key file, from a first visit's state.
function headlessCalculator(keyFile) {
  return headless(keyFile, ['--calculator', join(scratch, `state-${Math.random().toString(36).slice(2)}`)]);
}

// The headless program's screens for a key file, with its options.
function headless(keyFile, options = []) {
  const out = join(scratch, `screens-${Math.random().toString(36).slice(2)}.json`);
  execFileSync(screensTool, [join(here, 'keys', keyFile), out, ...options], { cwd: repo });
  return JSON.parse(readFileSync(out, 'utf8'));
}

// A fresh page of the web program at this address query, its first screen shown.
// Each page in a browser context of its own, so that its storage starts empty as
// on a first visit; what the page's security policy refused is kept on the page.
async function openPage(query = '', viewport = { width: 1280, height: 800 }, base = server.url) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  const close = page.close.bind(page);
  page.close = async () => {
    await close();
    await context.close();
  };
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  page.errors = errors;
  await page.evaluateOnNewDocument(() => {
    window.vkRefused = [];
    document.addEventListener('securitypolicyviolation', (e) => vkRefused.push(`${e.violatedDirective} ${e.blockedURI}`));
  });
  await page.setViewport(viewport);
  await page.goto(base + query);
  await page.waitForFunction(() => window.vk && vk.stats.frames > 0 && vk.waiter, { timeout: 20000 });
  return page;
}

// Wait for a page reloaded to show its first screen.
async function reloaded(page) {
  await page.reload();
  await page.waitForFunction(() => window.vk && vk.stats.frames > 0 && vk.waiter, { timeout: 20000 });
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
  assert.deepEqual(await page.evaluate(() => vkRefused), []);
  if (headlessRun.status !== null) {
    assert.equal(await page.evaluate(() => vk.status), headlessRun.status);
    assertSameScreen(await pageScreen(page), headlessRun.last, `${keyFile} at its end`);
  }
  assert.deepEqual(page.errors, []);
}

// Type opening.keys into the tutorial's page, comparing each screen, then its
// last key, the menu's last item, which leads to the calculator's page.
async function openingToCalculator(page, want, wantCalculator) {
  const items = readKeyFile(join(here, 'keys', 'opening.keys'));
  const last = items.pop();
  assert.deepEqual(last, { key: 'Enter', times: 1 });
  let taken = 0;
  await typeKeys(page, items, 'alt', async (name) => {
    assertSameScreen(await pageScreen(page), want.snaps[taken++], `opening.keys at ${name}`);
  });
  assert.equal(taken, want.snaps.length);
  await waitIdle(page);
  assert.equal(want.status, 0);
  await Promise.all([page.waitForNavigation(), page.keyboard.press('Enter')]);
  assert.match(page.url(), /\/vornek\.html(\?|$)/);
  await page.waitForFunction(() => window.vk && vk.stats.frames > 0 && vk.waiter, { timeout: 20000 });
  assertSameScreen(await pageScreen(page), wantCalculator.snaps[0], 'the calculator\'s first screen');
  assert.deepEqual(page.errors, []);
}

test('the sponsor screen, the title screen and the menu are the headless program\'s; the last item leads to the calculator', async () => {
  const page = await openPage();
  await openingToCalculator(page, headless('opening.keys'), headlessCalculator('vornek_loan.keys'));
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

test('the monochrome palette is the headless program\'s, and the calculator keeps it', async () => {
  const page = await openPage('?palette=mono');
  const calculator = headless('vornek_loan.keys', ['--mono', '--calculator', join(scratch, 'state-mono')]);
  await openingToCalculator(page, headless('opening.keys', ['--mono']), calculator);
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

// ---- The calculator ------------------------------------------------------------------

// Lesson 3's loan: the payment of 10000 over 5 periods at 12 %, by the annuity
// formula, to the cent.
const loanPayment = (10000 * 0.12 / (1 - 1.12 ** -5)).toFixed(2);

// The calculator's display line on a page, and its financial display's pmt line.
const displayLine = (page) => page.evaluate(() => vk.rows[7].textContent.slice(29, 49).trim());
const pmtLine = (page) => page.evaluate(() => vk.rows[4].textContent.slice(2, 24).trim());

test('the calculator\'s screens are the headless calculator\'s, lesson 3\'s loan and the tutorial inside', async () => {
  assert.equal(loanPayment, '2774.10');
  const want = headlessCalculator('vornek_loan.keys');
  assert.match(want.snaps.find((s) => s.name === 'pmt').rows[7], new RegExp(loanPayment.replace('.', '\\.')));
  for (const style of ['alt', 'esc']) {
    const page = await openPage('vornek.html');
    await runAndCompare(page, 'vornek_loan.keys', want, style);
    await page.close();
  }
});

// Every on-screen key's name, as the key strips write it.
const padNames = ['SHFT', 'ALT', 'CTRL', 'ESC', 'Enter', ...'0123456789'.split(''), '.', '+', '-', '*', '/',
  ...Array.from({ length: 10 }, (_, k) => `F${k + 1}`),
  ...'s x c f k t p A d a g h m H T R w v l % ^ q \\ e y n S D P L E B V C z Z o'.split(' '),
  'Up', 'Down', 'Left', 'Right', 'PgUp', 'PgDn', 'Home', 'End', 'Ins', 'Del', 'Backspace'];

// Tap an on-screen key by its name.
async function tapKey(page, name) {
  const button = await page.$(`#vk-pad button[aria-label="${name.replace(/["\\]/g, '\\$&')}"]`);
  assert.ok(button, `no button ${name}`);
  await button.tap();
  await waitIdle(page);
}

test('on a phone every key is a button to tap, lesson 3\'s loan can be worked, and it is kept across a reload', async () => {
  for (const viewport of [{ width: 375, height: 667 }, { width: 768, height: 1024 }]) {
    const page = await openPage('vornek.html', { ...viewport, hasTouch: true, isMobile: true });
    const boxes = await page.$$eval('#vk-pad button', (buttons) => buttons.map((b) => {
      const r = b.getBoundingClientRect();
      return { name: b.getAttribute('aria-label'), left: r.left, right: r.right, width: r.width, height: r.height };
    }));
    assert.deepEqual(boxes.map((b) => b.name).sort(), [...padNames].sort());
    for (const b of boxes) {
      assert.ok(b.width >= 24 && b.height >= 24, `${b.name} at ${viewport.width}: ${JSON.stringify(b)}`);
      assert.ok(b.left >= 0 && b.right <= viewport.width, `${b.name} at ${viewport.width}: ${JSON.stringify(b)}`);
    }
    const screen = await page.$eval('#vk-screen', (e) => e.getBoundingClientRect().right);
    assert.ok(screen <= viewport.width, `the screen ends at ${screen}`);
    assert.equal(await page.evaluate(() => document.documentElement.scrollWidth), viewport.width);

    for (const name of ['f', '5', 'F1', '1', '2', 'F2', '1', '0', '0', '0', '0', 's', 'F3', 'F4']) await tapKey(page, name);
    assert.equal(await displayLine(page), loanPayment);
    // ALT latched applies to the next key only: Alt-F4 shows the schedule, ESC leaves it.
    await tapKey(page, 'ALT');
    await tapKey(page, 'F4');
    assert.match(await page.evaluate(() => vk.rows[0].textContent), /PAYMENT AMORTIZATION/);
    await page.waitForFunction(() => document.querySelector('#vk-pad [aria-label="ALT"]').getAttribute('aria-pressed') === 'false');
    await tapKey(page, 'ESC');
    await page.waitForFunction(() => !/PAYMENT AMORTIZATION/.test(vk.rows[0].textContent));

    await reloaded(page);
    assert.equal(await pmtLine(page), `F4pmt=${loanPayment}`);
    assert.equal(await displayLine(page), loanPayment);
    const kept = await page.evaluate(() => localStorage.getItem('vornek.state'));
    assert.equal(kept.split('\n')[0], 'vornek-state 1');
    await page.close();
  }
});

test('the tools and statistics are reached by the buttons: SHFT F4 and F5, z and o', async () => {
  const page = await openPage('vornek.html', { width: 1280, height: 800, hasTouch: true });
  // 12 periods in Y, 12 % in X: the effective rate, 1.01^12 - 1.
  for (const name of ['1', '2', 'Enter', '1', '2', 'SHFT', 'F4', 'End', 'Up', 'Enter']) await tapKey(page, name);
  assert.equal(await displayLine(page), (100 * (1.01 ** 12 - 1)).toFixed(2));
  // Pairs (1, 2) and (3, 8) added with z: X shows n, and their line's slope is 3.
  for (const name of ['c', '2', 'Enter', '1', 'z', '8', 'Enter', '3', 'z']) await tapKey(page, name);
  assert.equal(await displayLine(page), '2.00');
  for (const name of ['SHFT', 'F5', ...Array(6).fill('Down'), 'Enter']) await tapKey(page, name);
  assert.equal(await displayLine(page), '3.00');
  // o switches the date order, said in the display line.
  await tapKey(page, 'o');
  assert.equal(await displayLine(page), 'DATES DD.MMYYYY');
  await tapKey(page, 'o');
  await page.close();
});

test('the keys of the keypad picture can be tapped', async () => {
  const page = await openPage('vornek.html', { width: 1280, height: 800, hasTouch: true });
  // The cell of a character on the screen, in the page's pixels.
  const cellAt = (row, col) => page.evaluate((row, col) => {
    const r = vk.rows[row].getBoundingClientRect();
    return { x: r.left + (col + 0.5) * r.width / 80, y: r.top + r.height / 2 };
  }, row, col);
  for (const [row, col, want] of [[11, 50, '5'], [13, 50, '2'], [15, 49, '0']]) {
    assert.equal(await page.evaluate((row, col) => vk.rows[row].textContent[col], row, col), want);
    const { x, y } = await cellAt(row, col);
    await page.touchscreen.tap(x, y);
    await waitIdle(page);
  }
  assert.equal(await displayLine(page), '520.00');
  // The picture's F1 stores it in n.
  assert.equal(await page.evaluate(() => vk.rows[9].textContent.slice(26, 28)), 'F1');
  const f1 = await cellAt(9, 26);
  await page.touchscreen.tap(f1.x, f1.y);
  await waitIdle(page);
  assert.equal(await page.evaluate(() => vk.rows[1].textContent.slice(2, 24).trim()), 'F1  n=520.00');
  await page.close();
});

test('a kept state that cannot be read is set aside and said; a good one is read', async () => {
  const page = await openPage('vornek.html');
  await page.evaluate(() => localStorage.setItem('vornek.state', 'vornek-state 1\nn = 12\nend\n'));
  await reloaded(page);
  assert.equal(await page.evaluate(() => vk.rows[1].textContent.slice(2, 24).trim()), 'F1  n=12.00');
  await page.evaluate(() => localStorage.setItem('vornek.state', 'not a state at all'));
  await reloaded(page);
  const screen = (await page.evaluate(() => vk.rows.map((r) => r.textContent))).join('\n');
  assert.match(screen, /Saved state unusable:/);
  assert.match(screen, /vornek\.state\.bad/);
  assert.equal(await page.evaluate(() => localStorage.getItem('vornek.state.bad')), 'not a state at all');
  assert.equal(await page.evaluate(() => vk.rows[1].textContent.slice(2, 24).trim()), 'F1  n=0.00');
  await page.close();
});

test('the calculator keeps its state once the key\'s screen is shown, and only when it changed', async () => {
  const page = await openPage('vornek.html');
  await page.evaluate(() => {
    window.vkSaves = [];
    const setItem = Storage.prototype.setItem;
    Storage.prototype.setItem = function (key, value) {
      if (key === 'vornek.state')
        vkSaves.push({ display: vk.rows[7].textContent.slice(29, 49).trim(), n: vk.rows[1].textContent.slice(2, 24).trim(), value });
      return setItem.call(this, key, value);
    };
  });
  await page.focus('#vk-screen');
  for (const key of ['8', 'F1', 'j', 'Alt-F3', 'Alt-F3']) {
    const [mod, k] = key.includes('-') ? key.split('-') : [null, key];
    if (mod) await page.keyboard.down(mod);
    await page.keyboard.press(k);
    if (mod) await page.keyboard.up(mod);
    await waitIdle(page);
  }
  const saves = await page.evaluate(() => vkSaves);
  // The 8 half typed is not kept; F1 ends it and stores n, kept with its screen
  // already shown; j (no key of the calculator's) changes nothing, so nothing
  // is written; Alt-F3 twice takes the stack display down and puts it up
  // again, each kept.
  assert.deepEqual(saves.map((s) => [s.display, s.n]),
    [['8.00', 'F1  n=8.00'], ['8.00', 'F1  n=8.00'], ['8.00', 'F1  n=8.00']]);
  assert.match(saves[0].value, /^vornek-state 1\n(.*\n)*n = 8\n(.*\n)*end\n$/);
  assert.notEqual(saves[1].value, saves[2].value);
  assert.equal(await page.evaluate(() => vk.stats.bells), 1);
  await page.close();
});

// Two tabs of the calculator in one browser: two pages of one browser context,
// which share its storage. Each keeps what the other typed: a memo line typed in
// one survives a register stored in the other, opened before the memo was kept,
// and that register survives a register stored back in the first.
test('two tabs of one browser keep each other\'s memo and registers', async () => {
  const context = await browser.createBrowserContext();
  const errors = [];
  const open = async () => {
    const page = await context.newPage();
    page.on('pageerror', (e) => errors.push(e.message));
    await page.goto(server.url + 'vornek.html');
    await page.waitForFunction(() => window.vk && vk.stats.frames > 0 && vk.waiter, { timeout: 20000 });
    return page;
  };
  const type = async (page, keys) => {
    await page.bringToFront();
    await page.focus('#vk-screen');
    for (const key of keys) {
      await waitIdle(page);
      await page.keyboard.press(key);
    }
    await waitIdle(page);
  };
  const kept = (page) => page.evaluate(() => localStorage.getItem('vornek.state'));
  const first = await open();
  const second = await open();
  // The memo in the first tab, left with ESC.
  await type(first, ['m', ...'Roof', 'Escape']);
  assert.match(await kept(first), /\nmemo\[0\] = "Roof/);
  // The second, opened before: 5 F1 stores n over the first's state.
  await type(second, ['5', 'F1']);
  let state = await kept(second);
  assert.match(state, /\nmemo\[0\] = "Roof/);
  assert.match(state, /\nn = 5\n/);
  // Back in the first: 7 F2 stores i; n from the second stays, and shows.
  await type(first, ['7', 'F2']);
  state = await kept(first);
  assert.match(state, /\nmemo\[0\] = "Roof/);
  assert.match(state, /\nn = 5\n/);
  assert.match(state, /\ni = 7\n/);
  assert.equal(await first.evaluate(() => vk.rows[1].textContent.slice(2, 24).trim()), 'F1  n=5.00');
  // A key in the second takes up the first's i before it works.
  await type(second, ['x']);
  assert.equal(await second.evaluate(() => vk.rows[2].textContent.slice(2, 24).trim()), 'F2  i=7.00');
  assert.match(await kept(second), /\nmemo\[0\] = "Roof/);
  assert.deepEqual(errors, []);
  await context.close();
});

// The tutorial's last item carries its address on to the calculator; an
// argument there is said in the page's alert, and the calculator starts.
test('an argument the calculator does not take is said, and the calculator starts', async () => {
  const page = await openPage('vornek.html?arg=2');
  const alert = await page.evaluate(() => {
    const box = document.getElementById('vk-fail');
    return box.hidden ? '' : box.textContent;
  });
  assert.match(alert, /takes no argument/);
  assert.match(alert, /arg=2/);
  assert.equal(await displayLine(page), '0.00');
  assert.equal(await page.evaluate(() => document.getElementById('vk-loading').hidden), true);
  await page.close();
});

test('storage that is refused or full is said in the error box, and the calculator goes on', async () => {
  const cases = [
    { what: 'refused', fault: 'getItem', error: 'SecurityError', box: /Memory cannot be kept.*the browser refuses.*this page storage/s, after: '7.00' },
    { what: 'full', fault: 'setItem', error: 'QuotaExceededError', box: /Memory cannot be kept.*the browser's storage.*is full.*in this browser/s, after: '7.00' },
  ];
  for (const c of cases) {
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    await page.evaluateOnNewDocument((fault, error) => {
      Storage.prototype[fault] = function () { throw new DOMException('no', error); };
    }, c.fault, c.error);
    await page.goto(server.url + 'vornek.html');
    await page.waitForFunction(() => window.vk && vk.stats.frames > 0 && vk.waiter, { timeout: 20000 });
    await page.focus('#vk-screen');
    if (c.what === 'full') {
      // A number half typed is not kept: Enter ends it and the state is written.
      await page.keyboard.press('4');
      await waitIdle(page);
      await page.keyboard.press('Enter');
      await waitIdle(page);
    }
    const screen = (await page.evaluate(() => vk.rows.map((r) => r.textContent))).join('\n');
    assert.match(screen, c.box, c.what);
    // The box goes with a key, and the calculator takes keys as before.
    await page.keyboard.press('Enter');
    await waitIdle(page);
    await page.keyboard.press('7');
    await waitIdle(page);
    assert.equal(await displayLine(page), c.after, c.what);
    await context.close();
  }
});

test('text pasted on the screen is typed in', async () => {
  const page = await openPage('vornek.html');
  const paste = (text) => page.evaluate((text) => {
    const data = new DataTransfer();
    data.setData('text/plain', text);
    vk.pasteEvent = document.getElementById('vk-screen').dispatchEvent(
      new ClipboardEvent('paste', { clipboardData: data, bubbles: true, cancelable: true }));
  }, text);
  await paste('1234.5');
  await waitIdle(page);
  assert.equal(await displayLine(page), '1234.50');
  assert.equal(await page.evaluate(() => vk.pasteEvent), false); // the browser does nothing more with it
  // A line break is Enter; more keys than the program's queue holds all arrive.
  await paste('\r\n' + '7'.repeat(300));
  await page.waitForFunction(() => vk.paste.length === 0 && vk.waiter && !Module._web_keys_ready());
  assert.equal(await page.evaluate(() => vk.rows[3].textContent.slice(29, 49).trim()), 'Y=1234.50');
  await page.close();
});

test('a screen reader is told the menu item chosen and the display line, not the frame', async () => {
  const page = await openPage();
  const live = () => page.$eval('#vk-live', (e) => e.textContent);
  assert.doesNotMatch(await live(), /[\u2500-\u259f]/);
  // Every frame glyph is in a span hidden from screen readers, and nothing else is.
  const hidden = await page.evaluate(() => [...document.querySelectorAll('#vk-screen span')].map(
    (s) => [s.getAttribute('aria-hidden') === 'true', s.textContent]));
  for (const [isHidden, text] of hidden) assert.equal(isHidden, /^[\u2500-\u259f]+$/.test(text), text);
  assert.ok(hidden.some(([isHidden]) => isHidden));
  // The description is on the page to be read, not in a closed section.
  assert.equal(await page.evaluate(() => {
    const about = document.getElementById(document.getElementById('vk-screen').getAttribute('aria-describedby'));
    return about.checkVisibility() && !about.closest('details');
  }), true);
  for (const [key, want] of [['x', /THE VORNEK\(TM\)/], ['y', /Overview of the Vornek and the Tutorial, item 1 of 6$/],
    ['ArrowDown', /^Using the Calculator, item 2 of 6$/], ['ArrowDown', /^How to Compute Even Loan Payments, item 3 of 6$/],
    ['ArrowUp', /^Using the Calculator, item 2 of 6$/], ['End', /^Exit Tutorial\/Enter Main Program, item 6 of 6$/]]) {
    await page.keyboard.press(key);
    await waitIdle(page);
    assert.match(await live(), want, key);
  }
  await page.close();

  const calc = await openPage('vornek.html');
  for (const [key, want] of [['5', '5.00'], ['Enter', null], ['2', '2.00'], ['*', '10.00'], ['4', '4.00'], ['+', '14.00']]) {
    await calc.keyboard.press(key);
    await waitIdle(calc);
    if (want) assert.equal(await calc.$eval('#vk-live', (e) => e.textContent), want, key);
  }
  await calc.close();
});

// The contrast of two colours as CSS gives them ("rgb(r, g, b)"), by WCAG 2's formula.
function contrast(a, b) {
  const lum = (css) => {
    const [r, g, b] = css.match(/\d+(\.\d+)?/g).slice(0, 3).map(Number).map((v) => {
      const c = v / 255;
      return c <= 0.03928 ? c / 12.92 : ((c + 0.055) / 1.055) ** 2.4;
    });
    return 0.2126 * r + 0.7152 * g + 0.0722 * b;
  };
  const [x, y] = [lum(a), lum(b)].sort((p, q) => q - p);
  return (x + 0.05) / (y + 0.05);
}

// The colour pairs of the letters on a page's screen now.
const letterPairs = (page) => page.evaluate(() => [...document.querySelectorAll('#vk-screen span')]
  .filter((s) => /[A-Za-z0-9]/.test(s.textContent))
  .map((s) => { const c = getComputedStyle(s); return [c.color, c.backgroundColor, s.textContent.trim()]; }));

test('in the high-contrast palette every pair of colours on the screens reaches 4.5:1', async () => {
  const walks = [['', ['x', 'y', 'Enter', ' ', ' ']], ['', ['x', 'y', 'ArrowDown', 'ArrowDown', 'Enter', ' ', ' ', ' ', ' ', 'f']],
    ['vornek.html', ['5', 'F1', 'F10']], ['vornek.html', ['Shift+F1']], ['vornek.html', ['Escape']]];
  let dosBelow = 0;
  for (const palette of ['contrast', 'dos']) {
    for (const [path, keys] of walks) {
      const page = await openPage(path + (palette === 'contrast' ? '?palette=contrast' : ''));
      await page.emulateMediaFeatures([{ name: 'prefers-reduced-motion', value: 'reduce' }]);
      for (const key of [null, ...keys]) {
        if (key) {
          const [mod, k] = key.includes('+') ? key.split('+') : [null, key];
          if (mod) await page.keyboard.down(mod);
          await page.keyboard.press(k === ' ' ? 'Space' : k);
          if (mod) await page.keyboard.up(mod);
          await waitIdle(page);
          await new Promise((r) => setTimeout(r, 300)); // an ESC goes alone after its wait
          await waitIdle(page);
        }
        for (const [fg, bg, text] of await letterPairs(page)) {
          const ratio = contrast(fg, bg);
          if (palette === 'contrast') assert.ok(ratio >= 4.5, `${path} ${key}: "${text}" ${fg} on ${bg} is ${ratio.toFixed(2)}:1`);
          else if (ratio < 4.5) dosBelow++;
        }
      }
      if (palette === 'contrast') assert.equal(await page.$eval('#vk-palette', (e) => e.value), 'contrast');
      await page.close();
    }
  }
  // The PC's own colours, still the default, are the ones that fall short.
  assert.ok(dosBelow > 0);
});

test('a program that cannot be loaded says so on the page', async () => {
  for (const missing of ['vornek.wasm', 'vornek.js']) {
    const dir = mkdtempSync(join(scratch, 'missing-'));
    for (const f of readdirSync(webDir)) if (f !== missing && /\.(html|js|css|wasm|svg|webmanifest)$/.test(f)) copyFileSync(join(webDir, f), join(dir, f));
    const broken = await serve(dir);
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    await page.goto(broken.url + 'vornek.html');
    await page.waitForFunction(() => !document.getElementById('vk-fail').hidden, { timeout: 20000 });
    const said = await page.$eval('#vk-fail', (e) => [e.getAttribute('role'), e.textContent, e.checkVisibility()]);
    assert.equal(said[0], 'alert');
    assert.ok(said[1].includes(missing), said[1]);
    assert.match(said[1], /Reload the page/);
    assert.equal(said[2], true);
    // The page's copy of the program's first frame does not stay as if it ran.
    assert.equal(await page.evaluate(() => vk.rows.map((r) => r.textContent.trim()).join('')), '');
    await context.close();
    broken.close();
  }
  // Opened as a file: the WebAssembly cannot be fetched, and the page says to serve it.
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.goto('file://' + join(webDir, 'vornek.html'));
  await page.waitForFunction(() => !document.getElementById('vk-fail').hidden, { timeout: 20000 });
  assert.match(await page.$eval('#vk-fail', (e) => e.textContent), /open as a file.*serve the directory/);
  await context.close();
});

test('the browser keeps its own shortcuts, and the bar and the focus are in sight', async () => {
  const page = await openPage();
  const shortcuts = [['r', 'KeyR', { ctrlKey: true }], ['l', 'KeyL', { ctrlKey: true }], ['d', 'KeyD', { altKey: true }],
    ['f', 'KeyF', { ctrlKey: true }], ['p', 'KeyP', { ctrlKey: true }], ['s', 'KeyS', { ctrlKey: true }],
    ['d', 'KeyD', { ctrlKey: true }], ['+', 'Equal', { ctrlKey: true, shiftKey: true }], ['=', 'Equal', { ctrlKey: true }],
    ['-', 'Minus', { ctrlKey: true }], ['0', 'Digit0', { ctrlKey: true }], ['I', 'KeyI', { ctrlKey: true, shiftKey: true }],
    ['ArrowLeft', 'ArrowLeft', { altKey: true }], ['ArrowRight', 'ArrowRight', { altKey: true }]];
  const got = await page.evaluate((shortcuts) => {
    const before = [vk.stats.keys, vk.stats.bells];
    const taken = shortcuts.filter(([key, code, mods]) => !document.getElementById('vk-screen').dispatchEvent(
      new KeyboardEvent('keydown', { key, code, ...mods, bubbles: true, cancelable: true })));
    return { taken: taken.map((s) => s[1]), keys: vk.stats.keys - before[0] };
  }, shortcuts);
  assert.deepEqual(got, { taken: [], keys: 0 });
  // A key the program does use is still taken.
  assert.equal(await page.evaluate(() => !document.getElementById('vk-screen').dispatchEvent(
    new KeyboardEvent('keydown', { key: 'F1', code: 'F1', bubbles: true, cancelable: true }))), true);

  const bar = await page.$eval('#vk-bar', (e) => e.getBoundingClientRect().bottom);
  assert.ok(bar > 0 && bar <= 800, String(bar));
  const screen = await page.$eval('#vk-screen', (e) => e.getBoundingClientRect().bottom);
  assert.ok(screen <= 800, String(screen));
  assert.equal(await page.$eval('#vk-unfocused', (e) => e.hidden), true);
  await page.evaluate(() => document.getElementById('vk-screen').blur());
  assert.equal(await page.$eval('#vk-unfocused', (e) => e.checkVisibility()), true);
  await page.focus('#vk-screen');
  assert.equal(await page.$eval('#vk-unfocused', (e) => e.hidden), true);
  await page.close();
});

// The files each page loads, as the page's markup and script name them: what it
// needs to work offline; and the files of the other program, by address.
const pageFiles = {
  'index.html': ['icon.svg', 'index.html', 'page.css', 'page.js', 'vktutor.js', 'vktutor.wasm'],
  'vornek.html': ['icon.svg', 'page.css', 'page.js', 'phone.css', 'phone.js', 'vornek.html', 'vornek.js', 'vornek.wasm'],
};
const otherProgram = { 'index.html': /^\/(vornek\.|phone\.)/, 'vornek.html': /^\/(index\.html|vktutor\.)/ };

// The names of the files the service worker has kept, sorted, once it holds at
// least count of them and a second more has passed (for anything kept after).
async function keptFiles(page, count) {
  return page.evaluate(async (count) => {
    await navigator.serviceWorker.ready;
    const names = async () => {
      const stores = await caches.keys();
      if (!stores.length) return [];
      const kept = await (await caches.open(stores[0])).keys();
      return kept.map((r) => new URL(r.url).pathname.slice(1)).sort();
    };
    for (let k = 0; k < 200 && (await names()).length < count; k++) await new Promise((r) => setTimeout(r, 50));
    await new Promise((r) => setTimeout(r, 1000));
    return names();
  }, count);
}

// Go to a page while the server is down and see its first screen.
async function offline(page, base, path) {
  await page.goto(base + path);
  await page.waitForFunction(() => window.vk && vk.stats.frames > 0 && vk.waiter, { timeout: 20000 });
  assert.equal(await page.evaluate(() => vk.failed), undefined, path);
}

for (const [address, file] of [['', 'index.html'], ['vornek.html', 'vornek.html']]) {
  test(`after a visit of only ${file} it works offline and nothing of the other program was fetched`, async () => {
    const own = await serve(webDir);
    const page = await openPage(address, { width: 1280, height: 800 }, own.url);
    assert.deepEqual(await keptFiles(page, pageFiles[file].length), pageFiles[file]);
    assert.deepEqual(Object.keys(own.stats.files).filter((name) => otherProgram[file].test(name)), []);
    own.close();
    await offline(page, own.url, file);
    await page.close();
  });
}

test('after a visit of each page both pages work offline', async () => {
  const own = await serve(webDir);
  const page = await openPage('vornek.html', { width: 1280, height: 800 }, own.url);
  await keptFiles(page, pageFiles['vornek.html'].length);
  await page.goto(own.url + 'index.html');
  await page.waitForFunction(() => window.vk && vk.stats.frames > 0 && vk.waiter, { timeout: 20000 });
  const both = [...new Set([...pageFiles['index.html'], ...pageFiles['vornek.html']])].sort();
  assert.deepEqual(await keptFiles(page, both.length), both);
  assert.match(await page.evaluate(() => document.querySelector('link[rel=manifest]').href), /manifest\.webmanifest$/);
  own.close();
  for (const path of ['vornek.html', 'index.html', '']) await offline(page, own.url, path);
  await page.close();
});
