// Typing a key file into the web program's page and reading its screen back.
// A key file is the one vk_web_screens reads: key names separated by blanks, KEY*N
// for a key typed N times, snap:NAME where a screen is taken, "#" to the end of a
// line a comment. One key goes in as the browser's own key event; a run of one
// key repeated goes in as a key held down: its presses in one go, before the
// program reads any of them.
import { readFileSync } from 'node:fs';

// The browser's names of the keys the key files name.
const named = {
  Enter: 'Enter', ESC: 'Escape', Space: 'Space', Backspace: 'Backspace', Tab: 'Tab',
  Up: 'ArrowUp', Down: 'ArrowDown', Left: 'ArrowLeft', Right: 'ArrowRight', Home: 'Home',
  End: 'End', PgUp: 'PageUp', PgDn: 'PageDown', Ins: 'Insert', Del: 'Delete',
};

const modifierNames = { Shift: 'Shift', Ctrl: 'Control', Alt: 'Alt' };

// A key file as a list of { key, times } and { snap } items.
export function readKeyFile(path) {
  const items = [];
  for (let line of readFileSync(path, 'utf8').split('\n')) {
    if (line.startsWith('#')) continue;
    const hash = line.indexOf(' #');
    if (hash >= 0) line = line.slice(0, hash);
    for (const word of line.split(/\s+/).filter(Boolean)) {
      if (word.startsWith('snap:')) {
        items.push({ snap: word.slice(5) });
        continue;
      }
      const star = word.lastIndexOf('*');
      const [key, times] = star > 0 && star + 1 < word.length
        ? [word.slice(0, star), Number(word.slice(star + 1))] : [word, 1];
      const last = items[items.length - 1];
      if (last && last.key === key) last.times += times;
      else items.push({ key, times });
    }
  }
  return items;
}

// The presses of one named key: modifiers and the browser's key name. Alt with a
// function key may be typed as Alt, as Alt+Shift, or as ESC in front of the key.
export function keyEvent(name, altStyle = 'alt') {
  if (name.length === 1) return [{ mods: [], key: name }];
  const dash = name.indexOf('-');
  if (dash > 0 && modifierNames[name.slice(0, dash)]) {
    const mod = name.slice(0, dash);
    const key = named[name.slice(dash + 1)] || name.slice(dash + 1);
    if (mod === 'Alt' && altStyle === 'esc') return [{ mods: [], key: 'Escape' }, { mods: [], key }];
    if (mod === 'Alt' && altStyle === 'alt-shift') return [{ mods: ['Alt', 'Shift'], key }];
    return [{ mods: [modifierNames[mod]], key }];
  }
  return [{ mods: [], key: named[name] || name }];
}

// Press one key as the browser's input.
async function press(page, { mods, key }) {
  for (const m of mods) await page.keyboard.down(m);
  await page.keyboard.press(key);
  for (const m of [...mods].reverse()) await page.keyboard.up(m);
}

// Hold one key down: its presses dispatched one after another in a single task.
async function hold(page, { mods, key }, times) {
  await page.evaluate((mods, key, times) => {
    const screen = document.getElementById('vk-screen');
    const value = key === 'Space' ? ' ' : key;
    const code = /^[a-z]$/i.test(value) ? 'Key' + value.toUpperCase()
      : /^[0-9]$/.test(value) ? 'Digit' + value : value === ' ' ? 'Space' : value;
    for (let k = 0; k < times; k++)
      screen.dispatchEvent(new KeyboardEvent('keydown', {
        key: value, code, repeat: k > 0, bubbles: true, cancelable: true,
        shiftKey: mods.includes('Shift'), ctrlKey: mods.includes('Control'), altKey: mods.includes('Alt'),
      }));
  }, mods, key, times);
}

// Wait until the program waits for a key with none given and no ESC held, or has ended.
export async function waitIdle(page) {
  await page.waitForFunction(
    () => vk.ended || (vk.waiter && !Module._web_keys_ready() && !Module._web_key_esc_held()),
    { polling: 2, timeout: 20000 });
}

// Type the items; at each snap, once the program waits, call onSnap with its name.
export async function typeKeys(page, items, altStyle, onSnap) {
  await page.focus('#vk-screen');
  for (const item of items) {
    await waitIdle(page);
    if (item.snap) {
      await onSnap(item.snap);
      continue;
    }
    const presses = keyEvent(item.key, altStyle);
    if (item.times > 1 && presses.length === 1) {
      await hold(page, presses[0], item.times);
    } else {
      for (let k = 0; k < item.times; k++)
        for (const p of presses) await press(page, p);
    }
  }
}

// The page's screen: each row's text, each cell's attribute from its run's
// classes, the cursor and the bells rung.
export async function pageScreen(page) {
  return page.evaluate(() => {
    const rows = [];
    const attrs = [];
    for (const row of vk.rows) {
      rows.push(row.textContent);
      const cells = [];
      for (const span of row.children) {
        const m = /^f(\d+) g(\d)( b)?$/.exec(span.className);
        const attr = m ? Number(m[1]) | (Number(m[2]) << 4) | (m[3] ? 128 : 0) : -1;
        for (const ch of span.textContent) cells.push(attr);
      }
      attrs.push(cells);
    }
    const shown = !document.getElementById('vk-cursor').hidden;
    return { rows, attrs, cursor: { ...vk.cursor, visible: shown && vk.cursor.visible ? 1 : 0 }, bells: vk.stats.bells };
  });
}
