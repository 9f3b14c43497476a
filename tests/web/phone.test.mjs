// The calculator's phone face in headless chromium with touch, at the sizes of
// four phones upright and sideways: its sizes and its keypad's grid measured
// from the page, lesson 3's loan and a five-flow NPV and IRR tapped through it
// (the taps counted, the answers worked here by their own formulas), the memo
// typed with the phone's keyboard, a pad ESC that never merges with the next
// tap, a long paste refused whole, what a screen reader is told, and axe-core on
// both pages. Screenshots go to <web build>/test-output/ for a person to see.
//   VK_WEB_DIR: the web build (default build-web).
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { mkdirSync } from 'node:fs';
import { join, resolve, dirname } from 'node:path';
import { fileURLToPath } from 'node:url';
import { createRequire } from 'node:module';
import { serve, launch } from './serve.mjs';
import { waitIdle } from './drive.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const repo = resolve(here, '../..');
const webDir = resolve(repo, process.env.VK_WEB_DIR || 'build-web');
const shots = join(webDir, 'test-output');
const axePath = createRequire(import.meta.url).resolve('axe-core/axe.min.js');

const phones = [{ width: 320, height: 568 }, { width: 375, height: 667 }, { width: 390, height: 844 }, { width: 412, height: 915 }];
const minKey = 44, minDisplay = 28, minReading = 16;

let server;
let browser;

before(async () => {
  mkdirSync(shots, { recursive: true });
  server = await serve(webDir);
  browser = await launch();
});

after(async () => {
  await browser?.close();
  server?.close();
});

// A first visit to a page at a phone's size, with touch, its first screen shown.
async function openPhone(viewport, path = 'vornek.html', bypassCSP = false) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  const close = page.close.bind(page);
  page.close = async () => {
    await close();
    await context.close();
  };
  page.errors = [];
  page.on('pageerror', (e) => page.errors.push(e.message));
  if (bypassCSP) await page.setBypassCSP(true);
  await page.setViewport({ ...viewport, hasTouch: true, isMobile: true, deviceScaleFactor: 2 });
  // A key by its accessible name, by what it does (the name after the words the
  // key shows), or by its text when it has no name of its own.
  await page.evaluateOnNewDocument(() => {
    window.vkNamed = (b, name) => {
      const label = b.getAttribute('aria-label');
      if (label === null) return b.textContent === name;
      return label === name || label.endsWith(': ' + name) || label === `${b.textContent}, ${name}`;
    };
  });
  await page.goto(server.url + path);
  await page.waitForFunction(() => window.vk && vk.stats.frames > 0 && vk.waiter, { timeout: 20000 });
  await page.evaluate(() => new Promise((r) => (document.readyState === 'complete' ? r() : addEventListener('load', r))));
  page.taps = 0;
  return page;
}

// Tap a key of the face by its accessible name (or shown text), raising or
// lowering the shift layer first when the key is on the other one; each tap counted.
async function tap(page, name) {
  const where = await page.evaluate((name) => {
    const all = [...document.querySelectorAll('#vk-ph-pad button')];
    const b = all.find((x) => vkNamed(x, name));
    if (!b) return null;
    return { shift: Boolean(b.closest('#vk-ph-shift')), up: vkPhone.shifted };
  }, name);
  assert.ok(where, `no key ${name}`);
  if (where.shift !== where.up) await tapOne(page, where.up ? 'shift: back to the number keys' : 'shift: more keys');
  await tapOne(page, name);
}

async function tapOne(page, name) {
  const handles = await page.$$('#vk-ph-pad button');
  for (const h of handles) {
    if (await h.evaluate((b, name) => vkNamed(b, name) && b.checkVisibility(), name)) {
      await h.tap();
      page.taps++;
      await waitIdle(page);
      return;
    }
  }
  assert.fail(`no key ${name} in sight`);
}

// Tap a number's digits (and the point) one by one.
async function tapNumber(page, text) {
  for (const ch of text) await tap(page, ch === '.' ? 'decimal point' : ch);
}

const display = (page) => page.$eval('#vk-ph-display', (e) => e.textContent.trim());
const reading = (page, name) => page.evaluate((name) => [...document.querySelectorAll('#vk-ph-read dl > div')]
  .find((d) => d.firstChild.textContent === name).lastChild.textContent, name);
const live = (page) => page.$eval('#vk-live', (e) => e.textContent);

async function shot(page, name) {
  await page.screenshot({ path: join(shots, `${name}.png`) });
}

// The boxes of the keys in sight, by accessible name or text.
const keyBoxes = (page) => page.$$eval('#vk-ph-pad button', (buttons) => buttons.filter((b) => b.checkVisibility())
  .map((b) => {
    const r = b.getBoundingClientRect();
    const label = b.getAttribute('aria-label') || b.textContent;
    const name = label.startsWith(b.textContent + ', ') ? label.slice(b.textContent.length + 2) : label;
    return { name, label, left: r.left, top: r.top, right: r.right, bottom: r.bottom, width: r.width, height: r.height };
  }));

test('at each phone\'s size, upright and sideways, the face fits with a calculator\'s keypad of large keys', async () => {
  for (const phone of phones) {
    for (const viewport of [phone, { width: phone.height, height: phone.width }]) {
      const at = `${viewport.width} x ${viewport.height}`;
      const page = await openPhone(viewport);
      assert.equal(await page.evaluate(() => document.body.classList.contains('vk-phone')), true, at);
      assert.equal(await page.evaluate(() => document.documentElement.scrollWidth), viewport.width, at);
      const sizes = await page.evaluate(() => ({
        display: parseFloat(getComputedStyle(document.getElementById('vk-ph-display')).fontSize),
        readings: [...document.querySelectorAll('#vk-ph-read dt, #vk-ph-read dd')].map((e) => parseFloat(getComputedStyle(e).fontSize)),
        face: document.getElementById('vk-phone').getBoundingClientRect().toJSON(),
      }));
      assert.ok(sizes.display >= minDisplay, `${at}: display ${sizes.display}`);
      assert.equal(sizes.readings.length, 18, at);
      for (const size of sizes.readings) assert.ok(size >= minReading, `${at}: reading ${size}`);
      assert.ok(sizes.face.top >= 0 && sizes.face.bottom <= viewport.height + 0.5, `${at}: face ${JSON.stringify(sizes.face)}`);

      for (const layer of ['number keys', 'shift layer']) {
        const boxes = await keyBoxes(page);
        for (const b of boxes) {
          assert.ok(b.width >= minKey && b.height >= minKey, `${at} ${layer}: ${JSON.stringify(b)}`);
          assert.ok(b.left >= 0 && b.right <= viewport.width && b.top >= 0, `${at} ${layer}: ${JSON.stringify(b)}`);
          if (layer === 'number keys') assert.ok(b.bottom <= viewport.height + 0.5, `${at}: ${JSON.stringify(b)}`);
        }
        if (layer === 'number keys') {
          const box = Object.fromEntries(boxes.flatMap((b) => [[b.name, b], [b.label, b]]));
          const rows = [['7', '8', '9', 'divide'], ['4', '5', '6', 'multiply'], ['1', '2', '3', 'subtract'], ['0', 'decimal point', 'exponent', 'add']];
          // Each row of the grid on one line, left to right; the rows one below the other,
          // their columns aligned: the digits in three, the operations in the fourth.
          for (const [k, row] of rows.entries()) {
            for (let c = 0; c < row.length; c++) {
              const b = box[row[c]];
              assert.ok(b, `${at}: no key ${row[c]}`);
              assert.ok(Math.abs(b.top - box[row[0]].top) < 1, `${at}: ${row[c]} off its row`);
              if (c) assert.ok(b.left >= box[row[c - 1]].right, `${at}: ${row[c]} not right of ${row[c - 1]}`);
              if (k) {
                const above = box[rows[k - 1][c]];
                assert.ok(b.top >= above.bottom && Math.abs(b.left - above.left) < 1, `${at}: ${row[c]} not below ${rows[k - 1][c]}`);
              }
            }
          }
          assert.ok(box.Enter.width >= 2 * box['1'].width, `${at}: Enter ${box.Enter.width} wide`);
          const tvm = ['n, number of periods', 'i, interest rate per period', 'pv, present value', 'pmt, payment', 'fv, future value'];
          for (let c = 0; c < tvm.length; c++) {
            assert.ok(Math.abs(box[tvm[c]].top - box[tvm[0]].top) < 1, `${at}: ${tvm[c]} off the row`);
            if (c) assert.ok(box[tvm[c]].left > box[tvm[c - 1]].left, at);
          }
          if (viewport.width === 375) await shot(page, `phone-${viewport.width}x${viewport.height}`);
          await tapOne(page, 'shift: more keys');
        } else {
          const names = boxes.map((b) => b.name);
          for (const name of ['store', 'recall', 'percent change', 'percent of total', 'natural logarithm', 'e to the X', 'amortize a range of payments', 'edit the memo'])
            assert.ok(names.includes(name), `${at}: no ${name} on the shift layer`);
          if (viewport.width === 375) await shot(page, `phone-${viewport.width}x${viewport.height}-shift`);
        }
      }
      if (viewport.width !== 375) await shot(page, `phone-${viewport.width}x${viewport.height}`);
      assert.deepEqual(page.errors, []);
      await page.close();
    }
  }
});

// Lesson 3's loan: the payment of 10000 over 5 periods at 12 %, by the annuity formula.
const loanPayment = (10000 * 0.12 / (1 - 1.12 ** -5)).toFixed(2);

test('lesson 3\'s loan is tapped through the face; its schedule is shown in it and left; the answer is kept', async () => {
  for (const viewport of [phones[0], phones[1]]) {
    const page = await openPhone(viewport);
    for (const key of ['clear the financial registers', '5', 'n, number of periods', '1', '2', 'i, interest rate per period',
      '1', '0', '0', '0', '0', 'change sign', 'pv, present value', 'pmt, payment']) await tap(page, key);
    assert.equal(page.taps, 15); // 14 keys and the shift before the first
    assert.equal(await display(page), loanPayment);
    assert.equal(await live(page), loanPayment);
    assert.equal(await reading(page, 'pmt'), loanPayment);
    assert.equal(await reading(page, 'pv'), '-10000.00');
    assert.equal(await reading(page, 'n'), '5.00');
    assert.equal(await reading(page, 'X'), loanPayment);
    await shot(page, `loan-${viewport.width}x${viewport.height}`);

    // The schedule is the 80 x 25 screen, shown in the face at a readable size,
    // panned in its box; the keypad stays in sight, and ESC goes back.
    await tap(page, 'show the payment schedule');
    assert.match(await page.evaluate(() => vk.rows[0].textContent), /PAYMENT AMORTIZATION/);
    const away = await page.evaluate(() => ({
      inFace: Boolean(document.querySelector('#vk-ph-slot #vk-screen')),
      font: parseFloat(getComputedStyle(document.getElementById('vk-screen')).fontSize),
      pad: document.getElementById('vk-ph-pad').getBoundingClientRect().bottom,
    }));
    assert.equal(away.inFace, true);
    assert.ok(away.font >= 12, String(away.font));
    assert.ok(away.pad <= viewport.height + 0.5, String(away.pad));
    await tap(page, 'page down');
    // The row reached, not the panels: one line of the schedule.
    assert.doesNotMatch(await live(page), /\n/);
    await shot(page, `schedule-${viewport.width}x${viewport.height}`);
    await tap(page, 'escape: leave, or quit');
    assert.equal(await page.evaluate(() => Boolean(document.querySelector('#vk-ph-slot #vk-screen'))), false);
    assert.equal(await display(page), loanPayment);

    await page.reload();
    await page.waitForFunction(() => window.vk && vk.stats.frames > 0 && vk.waiter, { timeout: 20000 });
    assert.equal(await reading(page, 'pmt'), loanPayment);
    assert.deepEqual(page.errors, []);
    await page.close();
  }
});

// The net present value of flows at a rate in percent, and their rate of return
// by bisection on it, in the test's own arithmetic.
const npv = (flows, rate) => flows.reduce((sum, cf, k) => sum + cf / (1 + rate / 100) ** k, 0);
function irr(flows) {
  let lo = -50, hi = 100;
  for (let k = 0; k < 200; k++) {
    const mid = (lo + hi) / 2;
    if (npv(flows, lo) * npv(flows, mid) <= 0) hi = mid;
    else lo = mid;
  }
  return (lo + hi) / 2;
}

test('five cash flows, their NPV and their IRR are tapped through the face', async () => {
  const flows = [-1000, 300, 420, 380, 250];
  const rate = 8;
  const page = await openPhone(phones[2]);
  await tap(page, 'edit the cash flows');
  for (const cf of flows) {
    await tapNumber(page, String(Math.abs(cf)));
    if (cf < 0) await tap(page, 'change sign');
    await tap(page, 'Enter');
    // The entry the editor moved to is said, not the strips or the keypad picture beside it.
    assert.doesNotMatch(await live(page), /F1|pmt|ESC|Ins/);
  }
  await shot(page, 'flows-390x844');
  await tap(page, 'escape: leave, or quit');
  await tapNumber(page, String(rate));
  await tap(page, 'i, interest rate per period');
  await tap(page, 'the yield menu: NPV and the other tools');
  assert.match(await live(page), /^IRR .*item 1 of 11$/);
  await tap(page, 'down');
  assert.match(await live(page), /^NPV .*item 2 of 11$/);
  await tap(page, 'Enter');
  assert.equal(await display(page), npv(flows, rate).toFixed(2));
  await tap(page, 'internal rate of return of the cash flows');
  const want = irr(flows).toFixed(2);
  assert.equal(await display(page), want);
  assert.equal(await reading(page, 'i'), want);
  // Shift and cash flows; 22 taps for the flows (digits, a sign, Enter); ESC; 8 and i;
  // shift and the yield menu; shift, down, shift back, Enter; shift and IRR.
  assert.equal(page.taps, 2 + 22 + 1 + 2 + 2 + 4 + 2);
  await shot(page, 'irr-390x844');
  assert.deepEqual(page.errors, []);
  await page.close();
});

// The sample deviation and the least-squares slope of pairs, by their textbook
// formulas.
const mean = (v) => v.reduce((a, b) => a + b, 0) / v.length;
const deviation = (v) => Math.sqrt(v.reduce((a, b) => a + (b - mean(v)) ** 2, 0) / (v.length - 1));
const slope = (xs, ys) => xs.reduce((a, x, k) => a + (x - mean(xs)) * (ys[k] - mean(ys)), 0) /
  xs.reduce((a, x) => a + (x - mean(xs)) ** 2, 0);

test('pairs are added, one taken out, and their statistics read from the menu through the face', async () => {
  const pairs = [[2, 5], [6, 17], [5, 9]]; // x, y
  const page = await openPhone(phones[1]);
  for (const [x, y] of pairs) {
    await tapNumber(page, String(y));
    await tap(page, 'Enter');
    await tapNumber(page, String(x));
    await tap(page, 'add the pair: x from X, y from Y');
  }
  assert.equal(await display(page), '3.00');
  // The last pair taken out again: X and Y hold it still.
  await tapNumber(page, '9');
  await tap(page, 'Enter');
  await tapNumber(page, '5');
  await tap(page, 'take out the pair: x from X, y from Y');
  assert.equal(await display(page), '2.00');
  const xs = [2, 6], ys = [5, 17];
  await tap(page, 'the statistics menu of the pairs added');
  assert.match(await live(page), /^n .*item 1 of 12$/);
  for (let k = 0; k < 4; k++) await tap(page, 'down');
  assert.match(await live(page), /^s y .*item 5 of 12$/);
  await tap(page, 'Enter');
  assert.equal(await display(page), deviation(ys).toFixed(2));
  // Opened again, the menu's bar is where it was left.
  await tap(page, 'the statistics menu of the pairs added');
  assert.match(await live(page), /^s y .*item 5 of 12$/);
  for (let k = 0; k < 2; k++) await tap(page, 'down');
  assert.match(await live(page), /^Slope .*item 7 of 12$/);
  await tap(page, 'Enter');
  assert.equal(await display(page), slope(xs, ys).toFixed(2));
  await shot(page, 'stats-375x667');
  assert.deepEqual(page.errors, []);
  await page.close();
});

test('the memo is typed with the phone\'s keyboard; ESC on the pad is ESC alone; a long paste is refused whole', async () => {
  const page = await openPhone(phones[3]);
  await tap(page, 'edit the memo');
  // The text field has the focus, so the phone's keyboard is up, and what it
  // types (text input, no key events) goes in as keys.
  assert.equal(await page.evaluate(() => document.activeElement.id), 'vk-ph-type');
  assert.equal(await page.evaluate(() => document.getElementById('vk-ph-type').checkVisibility()), true);
  await page.keyboard.sendCharacter('Lunch with the bank');
  await waitIdle(page);
  const memoRow = () => page.evaluate(() => vk.rows.map((r) => r.textContent).find((t) => /Lunch/.test(t)) || '');
  assert.match(await memoRow(), /Lunch with the bank/);
  assert.equal(await page.$eval('#vk-ph-type', (e) => e.value), '');
  await page.keyboard.sendCharacter('!');
  await waitIdle(page);
  await page.keyboard.press('Backspace');
  await waitIdle(page);
  assert.match(await memoRow(), /Lunch with the bank +/);
  assert.doesNotMatch(await memoRow(), /bank!/);
  // A text longer than the page types at once: nothing of it typed, and said.
  await page.evaluate(() => {
    const data = new DataTransfer();
    data.setData('text/plain', 'x'.repeat(1 << 20));
    document.getElementById('vk-ph-type').dispatchEvent(new ClipboardEvent('paste', { clipboardData: data, bubbles: true, cancelable: true }));
  });
  await waitIdle(page);
  assert.match(await page.$eval('#vk-note', (e) => !e.hidden && e.textContent), /1,048,576 characters\) was not typed/);
  assert.doesNotMatch(await memoRow(), /xx/);
  await shot(page, 'memo-412x915');
  await tap(page, 'escape: leave, or quit');
  assert.equal(await page.evaluate(() => document.getElementById('vk-ph-type').checkVisibility()), false);
  assert.match(await page.evaluate(() => localStorage.getItem('vornek.state')), /Lunch with the bank/);

  // ESC and then F1 tapped at once are two keys: the quit question, answered by
  // F1 (not y), and the financial display still up (Alt-F1 would take it down).
  const [esc, f1] = await page.$$eval('#vk-ph-pad button', (bs) => ['escape: leave, or quit', 'n, number of periods']
    .map((n) => bs.findIndex((b) => vkNamed(b, n))));
  await page.evaluate((esc, f1) => {
    const bs = document.querySelectorAll('#vk-ph-pad button');
    bs[esc].click();
    window.vkAfterEsc = Module._web_key_last();
    bs[f1].click();
  }, esc, f1);
  await waitIdle(page);
  assert.deepEqual(await page.evaluate(() => [vkAfterEsc, Module._web_key_last()]), [27, -59]);
  assert.match(await page.evaluate(() => vk.rows[1].textContent), /F1  n=/);
  assert.match(await display(page), /^-?[0-9.]+$/);
  assert.deepEqual(page.errors, []);
  await page.close();
});

test('an error box is said once and shown on the display; a long paste on the screen is refused too', async () => {
  const page = await openPhone(phones[1]);
  await page.evaluate(() => {
    window.vkSaid = [];
    new MutationObserver(() => vkSaid.push(document.getElementById('vk-live').textContent))
      .observe(document.getElementById('vk-live'), { childList: true, characterData: true, subtree: true });
  });
  for (const key of ['1', 'Enter', '0', 'divide']) await tap(page, key);
  const said = await live(page);
  assert.match(said, /zero/i);
  assert.equal(await display(page), said);
  // The box taken down by a key, then a digit: the box was said once, then the digit.
  await tap(page, 'Enter');
  assert.doesNotMatch(await display(page), /zero/i);
  await tap(page, '7');
  assert.deepEqual(await page.evaluate(() => vkSaid), ['1.00', '0.00', said, '7.00']);
  await page.evaluate(() => {
    const data = new DataTransfer();
    data.setData('text/plain', '9'.repeat(4097));
    document.getElementById('vk-screen').dispatchEvent(new ClipboardEvent('paste', { clipboardData: data, bubbles: true, cancelable: true }));
  });
  await waitIdle(page);
  assert.match(await page.$eval('#vk-note', (e) => !e.hidden && e.textContent), /4,097 characters\) was not typed/);
  assert.doesNotMatch(await display(page), /999/);
  assert.deepEqual(page.errors, []);
  await page.close();
});

test('the 80 x 25 view is one tap away and back, at a size browser zoom enlarges', async () => {
  const page = await openPhone(phones[1]);
  await page.tap('#vk-ph-to-screen');
  assert.equal(await page.evaluate(() => document.body.classList.contains('vk-phone')), false);
  const font = () => page.evaluate(() => parseFloat(getComputedStyle(document.getElementById('vk-screen')).fontSize));
  assert.ok(await font() >= 12);
  // Kept across a reload, and not rescaled to the window.
  await page.reload();
  await page.waitForFunction(() => window.vk && vk.stats.frames > 0 && vk.waiter, { timeout: 20000 });
  assert.equal(await page.evaluate(() => document.body.classList.contains('vk-phone')), false);
  const before = await font();
  await page.setViewport({ width: 300, height: 667, hasTouch: true, isMobile: true, deviceScaleFactor: 2 });
  assert.equal(await font(), before);
  assert.equal(await page.evaluate(() => document.documentElement.scrollWidth), 300);
  await shot(page, 'screen-375x667');
  await page.tap('#vk-ph-to-phone');
  assert.equal(await page.evaluate(() => document.body.classList.contains('vk-phone')), true);
  await page.close();
});

// The critical and serious findings of axe-core on a page as it is now.
async function axeFindings(page) {
  await page.addScriptTag({ path: axePath });
  const result = await page.evaluate(() => axe.run(document, { resultTypes: ['violations'] }));
  return result.violations.filter((v) => v.impact === 'critical' || v.impact === 'serious')
    .map((v) => `${v.id}: ${v.nodes.slice(0, 3).map((n) => n.target.join(' ')).join(', ')}`);
}

test('axe-core finds nothing critical or serious on either page at a phone\'s size; each has its heading', async () => {
  for (const path of ['vornek.html', 'index.html']) {
    const page = await openPhone(phones[1], path, true);
    await page.emulateMediaFeatures([{ name: 'prefers-reduced-motion', value: 'reduce' }]);
    assert.equal(await page.$$eval('h1', (h) => h.length), 1, path);
    assert.deepEqual(await axeFindings(page), [], path);
    if (path === 'vornek.html') {
      await tapOne(page, 'shift: more keys');
      assert.deepEqual(await axeFindings(page), [], `${path}, the shift layer`);
    } else {
      await page.focus('#vk-screen');
      for (const key of ['x', 'y']) {
        await page.keyboard.press(key);
        await waitIdle(page);
      }
      assert.deepEqual(await axeFindings(page), [], `${path}, the menu`);
    }
    await page.close();
  }
});
