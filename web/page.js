// The page of the tutorial: it draws the program's 80 x 25 screen as text, one
// element per row and one span per run of cells of one attribute; it hands the
// browser's key events to the program (which maps them to the PC's keys) and
// wakes it when a key is there; it rings the bell as the user chose, offers what
// was printed, and scales the screen to the window. Everything that reaches the
// page from the program, the address or the storage is written as text, never as
// markup. The program reaches the page only through the routines on Module below.
'use strict';

const vkRows = 25;
const vkCols = 80;
const vkCellBytes = 3; // a cell: the code page 437 byte, the attribute, the logical attribute
const vkModShift = 1, vkModAlt = 2, vkModCtrl = 4, vkModMeta = 8, vkModAltGraph = 16;
const vkBellChoices = ['sound', 'flash'];
const vkBellKey = 'vktutor.bell';
const vkTextMax = 64; // the bytes of each of the program's two key texts
const vkArgMax = 32; // the longest program argument taken from the address
const vkPrinterPath = '/PRN';

const vkScreen = document.getElementById('vk-screen');
const vkCursor = document.getElementById('vk-cursor');
const vkLive = document.getElementById('vk-live');
const vkBellSelect = document.getElementById('vk-bell');
const vkPrinterButton = document.getElementById('vk-printer');
const vkPaper = document.getElementById('vk-paper');

// What the page knows of the program, and the figures the tests and the
// benchmark read.
const vk = {
  rows: [],          // the row elements, top first
  glyphs: [],        // the character of every code page 437 byte
  waiter: null,      // resolves the program's key wait
  wakePosted: false, // a wake waits behind the browser's input
  ended: false,
  status: null,      // the exit status once ended
  cursor: { row: 0, col: 0, visible: 0 }, // the cursor as the program placed it
  printed: 0,        // bytes in the printer's file
  saved: 0,          // bytes of it downloaded
  stats: { frames: 0, firstFrame: 0, lastFrame: 0, lastKey: 0, bells: 0, keys: 0 },
};
window.vk = vk;

// ---- Settings from the address and the storage ---------------------------------------

const vkParams = new URLSearchParams(location.search);
const vkMono = vkParams.get('palette') === 'mono';

// The bell the user chose last time; anything else stored counts as the first choice.
function vkBellChoice() {
  let stored = null;
  try { stored = localStorage.getItem(vkBellKey); } catch (e) { /* storage refused */ }
  return vkBellChoices.includes(stored) ? stored : vkBellChoices[0];
}

vkBellSelect.value = vkBellChoice();
vkBellSelect.addEventListener('change', () => {
  try { localStorage.setItem(vkBellKey, vkBellSelect.value); } catch (e) { /* storage refused */ }
  vkScreen.focus();
});

const vkPaletteLink = document.getElementById('vk-palette');
if (vkMono) {
  vkPaletteLink.textContent = 'Colour';
  vkPaletteLink.href = '?';
}

// ---- The screen ------------------------------------------------------------------------

for (let r = 0; r < vkRows; r++) {
  const row = document.createElement('div');
  row.className = 'vk-row';
  row.textContent = ' '.repeat(vkCols);
  vkScreen.insertBefore(row, vkCursor);
  vk.rows.push(row);
}

// The width of one cell at a font size of one pixel, and the cell's height in ems.
let vkCellWidth = 0.6;
const vkCellHeight = 1.2;

// Measure the cell of the screen's font.
function vkMeasure() {
  const probe = document.createElement('span');
  probe.style.cssText = 'position:absolute;visibility:hidden;font-size:100px;white-space:pre';
  probe.textContent = '\u2550'.repeat(vkCols);
  vkScreen.appendChild(probe);
  vkCellWidth = probe.getBoundingClientRect().width / vkCols / 100 || 0.6;
  probe.remove();
}

// Scale the screen to the window, keeping the cells' shape.
function vkFit() {
  const width = document.documentElement.clientWidth - 24;
  const height = window.innerHeight - 24;
  const size = Math.min(width / (vkCols * vkCellWidth), height / (vkRows * vkCellHeight));
  vkScreen.style.setProperty('--vk-font', Math.max(6, Math.floor(size * 2) / 2) + 'px');
}

vkMeasure();
vkFit();
window.addEventListener('resize', vkFit);

// The classes of an attribute byte: foreground, background, blink.
function vkClasses(attr) {
  return 'f' + (attr & 15) + ' g' + ((attr >> 4) & 7) + (attr & 128 ? ' b' : '');
}

// Rewrite one row from the cells in the program's memory.
function vkDrawRow(r, cells) {
  const heap = Module.HEAPU8;
  const spans = [];
  let at = cells + r * vkCols * vkCellBytes;
  let c = 0;
  while (c < vkCols) {
    const attr = heap[at + 1];
    let text = '';
    while (c < vkCols && heap[at + 1] === attr) {
      text += vk.glyphs[heap[at]];
      at += vkCellBytes;
      c++;
    }
    const span = document.createElement('span');
    span.className = vkClasses(attr);
    span.textContent = text;
    spans.push(span);
  }
  vk.rows[r].replaceChildren(...spans);
}

// The program's routines: start, colour, draw, bell, key wait, end.
var Module = {
  arguments: [],
  print: (text) => console.log(text),
  printErr: (text) => console.warn(text),

  // Keep the glyph of every byte.
  vkStart(glyphs) {
    const table = Module.HEAPU32;
    for (let b = 0; b < 256; b++) vk.glyphs.push(String.fromCodePoint(table[(glyphs >> 2) + b]));
  },

  // Colours unless the user asked for monochrome.
  vkColour() {
    return !vkMono;
  },

  // Redraw the rows that changed, place the cursor, and tell a screen reader.
  vkDraw(cells, rows, row, col, visible) {
    const said = [];
    for (let r = 0; r < vkRows; r++) {
      if (!Module.HEAPU8[rows + r]) continue;
      vkDrawRow(r, cells);
      const text = vk.rows[r].textContent.trim();
      if (text) said.push(text);
    }
    vk.cursor = { row, col, visible };
    vkCursor.hidden = !visible;
    if (visible) {
      vkCursor.style.left = col + 'ch';
      vkCursor.style.top = 'calc(' + (row + 1) * vkCellHeight + 'em - 0.25em)';
    }
    if (said.length) vkLive.textContent = said.join('\n');
    const now = performance.now();
    if (!vk.stats.frames) vk.stats.firstFrame = now;
    vk.stats.frames++;
    vk.stats.lastFrame = now;
    vkPrinterCheck();
  },

  // Ring the bell: a short tone, or a flash of the screen.
  vkBell() {
    vk.stats.bells++;
    if (vkBellSelect.value === 'flash') {
      vkScreen.classList.add('vk-flash');
      setTimeout(() => vkScreen.classList.remove('vk-flash'), 120);
      return;
    }
    try {
      vk.audio = vk.audio || new AudioContext();
      const tone = vk.audio.createOscillator();
      const gain = vk.audio.createGain();
      tone.type = 'square';
      tone.frequency.value = 880;
      gain.gain.value = 0.05;
      tone.connect(gain).connect(vk.audio.destination);
      tone.start();
      tone.stop(vk.audio.currentTime + 0.1);
    } catch (e) { /* no sound here */ }
  },

  // Suspend the program until a key is there; after the end, for good.
  vkWait() {
    return new Promise((resolve) => {
      if (vk.ended) return;
      vk.waiter = resolve;
      if (Module._web_keys_ready()) vkWake();
    });
  },

  // The program has ended: say so below the screen.
  vkEnd(status, message) {
    vk.ended = true;
    vk.status = status;
    const end = document.getElementById('vk-end');
    end.textContent = (message ? message + '. ' : '') + 'The tutorial has ended' +
      (status ? ' (status ' + status + ')' : '') + '; reload the page to start it again.';
    end.hidden = false;
    vkPrinterCheck();
  },
};

// The program's one argument from the address, after "--": whatever it says, it is
// never an option (an option would end the program before its first screen).
const vkArg = vkParams.get('arg');
if (vkArg !== null) Module.arguments = ['--', vkArg.slice(0, vkArgMax)];

// ---- Keys --------------------------------------------------------------------------------

// Wake the program for the keys it has been given. While more input waits in the
// browser, the wake goes in a task of its own, so that those keys come in first and
// a held key's repeats are taken together; otherwise at once.
const vkChannel = new MessageChannel();
vkChannel.port1.onmessage = () => {
  vk.wakePosted = false;
  vkWake();
};

function vkWake() {
  if (!vk.waiter || !Module._web_keys_ready()) return;
  const scheduling = navigator.scheduling;
  if (scheduling && scheduling.isInputPending && scheduling.isInputPending()) {
    if (!vk.wakePosted) {
      vk.wakePosted = true;
      vkChannel.port2.postMessage(0);
    }
    return;
  }
  const resolve = vk.waiter;
  vk.waiter = null;
  resolve();
}

// Let a waiting ESC go as ESC alone when its moment has passed.
function vkTick() {
  Module._web_key_tick(performance.now());
  vkWake();
}

// The modifier bits of a key event.
function vkMods(e) {
  return (e.shiftKey ? vkModShift : 0) | (e.altKey ? vkModAlt : 0) | (e.ctrlKey ? vkModCtrl : 0) |
    (e.metaKey ? vkModMeta : 0) | (e.getModifierState && e.getModifierState('AltGraph') ? vkModAltGraph : 0);
}

// Hand a key event to the program; the keys it takes are kept from the browser.
function vkKeyDown(e) {
  if (vk.ended || !Module.calledRun || e.isComposing) return;
  const copying = e.ctrlKey && (e.key === 'c' || e.key === 'C' || e.key === 'Insert') &&
    String(window.getSelection()).length > 0;
  if (copying) return;
  // Tab and Shift-Tab move the focus as on any page (the tutorial has no use for
  // them), so the keyboard alone can leave the screen.
  if (e.key === 'Tab' && !e.ctrlKey && !e.altKey && !e.metaKey) return;
  if (e.key === 'Alt' || e.key === 'AltGraph') e.preventDefault(); // the browser's menu bar
  // The program is suspended in its key wait here, so the texts go through its own
  // buffers rather than its stack.
  const texts = Module._web_key_texts();
  stringToUTF8(String(e.key), texts, vkTextMax);
  stringToUTF8(String(e.code), texts + vkTextMax, vkTextMax);
  const taken = Module._web_key_event(texts, texts + vkTextMax, vkMods(e), performance.now());
  if (!taken) return;
  e.preventDefault();
  e.stopPropagation();
  vk.stats.keys++;
  vk.stats.lastKey = e.timeStamp;
  if (taken & 2) setTimeout(vkTick, Module._web_esc_wait() + 1);
  vkWake();
}

vkScreen.addEventListener('keydown', vkKeyDown);
vkScreen.addEventListener('keyup', (e) => {
  if (e.key === 'Alt') e.preventDefault();
});
window.addEventListener('load', () => vkScreen.focus());

// Full screen, with the browser asked to pass on the keys it would keep.
document.getElementById('vk-full').addEventListener('click', async () => {
  try {
    await vkScreen.parentElement.requestFullscreen();
    if (navigator.keyboard && navigator.keyboard.lock) await navigator.keyboard.lock();
  } catch (e) { /* refused: the page stays as it is */ }
  vkScreen.focus();
});
document.addEventListener('fullscreenchange', vkFit);

// ---- The printer ---------------------------------------------------------------------------

// The bytes printed so far; none when nothing was printed.
function vkPrinted() {
  try { return FS.readFile(vkPrinterPath); } catch (e) { return new Uint8Array(0); }
}

// Follow the size of the printer's file on the button.
function vkPrinterCheck() {
  let size = 0;
  try { size = FS.stat(vkPrinterPath).size; } catch (e) { size = 0; }
  if (size === vk.printed) return;
  vk.printed = size;
  vkPrinterButton.disabled = size === 0;
  vkPrinterButton.textContent = size ? 'Printed: ' + size + ' bytes' : 'Nothing printed';
  if (!vkPaper.hidden) vkPaperShow();
}

// The printed text as the PC's printer would show it: code page 437, line by line.
function vkPaperText(bytes) {
  let text = '';
  for (const b of bytes) {
    if (b === 10) text += '\n';
    else if (b === 12) text += '\n\n';
    else if (b === 13 || b < 32) continue;
    else text += vk.glyphs[b];
  }
  return text;
}

// Show what was printed in the panel, and offer the file.
function vkPaperShow() {
  const bytes = vkPrinted();
  document.getElementById('vk-paper-text').textContent = vkPaperText(bytes);
  const link = document.getElementById('vk-download');
  if (link.href.startsWith('blob:')) URL.revokeObjectURL(link.href);
  link.href = URL.createObjectURL(new Blob([bytes], { type: 'application/octet-stream' }));
}

vkPrinterButton.addEventListener('click', () => {
  vkPaper.hidden = !vkPaper.hidden;
  vkPrinterButton.setAttribute('aria-expanded', String(!vkPaper.hidden));
  if (!vkPaper.hidden) vkPaperShow();
});
document.getElementById('vk-download').addEventListener('click', () => { vk.saved = vk.printed; });

// Printed bytes not yet downloaded are the one thing a closed tab would lose.
window.addEventListener('beforeunload', (e) => {
  if (vk.printed > vk.saved) e.preventDefault();
});
