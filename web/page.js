//# allFunctionsCalledOnLoad
// The page of the tutorial and of the calculator (index.html, vornek.html; the
// body's data-program names which): it starts the program's script, draws its
// 80 x 25 screen as text, one element per row and one span per run of cells of
// one attribute (the frame glyphs in spans of their own, kept from screen
// readers); it hands the browser's key events, the on-screen keys, taps on the
// keypad picture and pasted text to the program (which maps them to the PC's
// keys) and wakes it when a key is there; it tells a screen reader what changed
// (the menu item chosen, the display line's value); it rings the bell as the user
// chose, offers what was printed, scales the screen to the room left, says so
// when the program cannot be loaded, and registers the service worker that keeps
// each page for offline use once it is opened. At the tutorial's normal end it
// goes on to the calculator. Everything that reaches the page from the program,
// the address or the storage is written as text, never as markup. The program
// reaches the page only through the routines on Module below.
// (The first line asks the browser to compile all of this script as it arrives,
// off the main thread, rather than each routine when first called: nearly all
// of it runs at the start.)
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
const vkProgram = document.body.dataset.program === 'vornek' ? 'vornek' : 'vktutor';
const vkProgramName = vkProgram === 'vornek' ? 'the calculator' : 'the tutorial';
// Logical attributes the page reads a screen by (kit.h): the display line, the
// tutorial menu and its bar.
const vkAttrDisplayLine = 6, vkAttrMenuBar = 31, vkAttrMenu = 34;
// The calculator's error box text, its editors' rows and its memo's text.
const vkAttrErrorText = 32, vkAttrEditor = 17, vkAttrMemoText = 23;
// The calculator's display line: its row and columns.
const vkDisplayRow = 7, vkDisplayFrom = 29, vkDisplayTo = 49;
const vkContrastMin = 4.6; // a little above 4.5:1, so rounding never takes a pair below

// The program's WebAssembly is fetched and compiled from the start, beside the
// page's own setting up and its script's, rather than once that script runs.
const vkWasmFile = vkProgram + '.wasm';
const vkWasm = typeof WebAssembly === 'object' && WebAssembly.compileStreaming && location.protocol !== 'file:'
  ? WebAssembly.compileStreaming(fetch(vkWasmFile, { credentials: 'same-origin' })).catch(() =>
    // A server that does not say application/wasm: compiled from the bytes.
    fetch(vkWasmFile, { credentials: 'same-origin' }).then((r) => {
      if (!r.ok) throw new Error(`${r.status} ${r.statusText}`);
      return r.arrayBuffer();
    }).then((bytes) => WebAssembly.compile(bytes)))
  : null;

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
  spoken: {},        // what the screen reader was last told of the menu and the display line
  paste: [],         // pasted characters not yet handed to the program
  glyphs: [],        // the character of every code page 437 byte
  waiter: null,      // resolves the program's key wait
  wakePosted: false, // a wake waits behind the browser's input
  ended: false,
  status: null,      // the exit status once ended
  cursor: { row: 0, col: 0, visible: 0 }, // the cursor as the program placed it
  printed: 0,        // bytes in the printer's file
  saved: 0,          // bytes of it downloaded
  early: [],         // keys, pad presses and pastes given before the program waited for keys
  shown: false,      // a frame is on the screen: the kept first frame or the program's
  measured: false,   // the cell of the screen's font is measured
  snapshot: false,   // the first frame shown was the page's kept copy of the program's
  // frames: the program's draws; firstFrame: the first frame shown; programFrame: the program's first draw.
  stats: { frames: 0, firstFrame: 0, programFrame: 0, lastFrame: 0, lastKey: 0, bells: 0, keys: 0 },
};
window.vk = vk;

// ---- Settings from the address and the storage ---------------------------------------

const vkParams = new URLSearchParams(location.search);
const vkPalette = ['mono', 'contrast'].includes(vkParams.get('palette')) ? vkParams.get('palette') : 'dos';
const vkMono = vkPalette === 'mono';

// The bell the user chose last time; anything else stored counts as the first choice.
function vkBellChoice() {
  let stored = null;
  try { stored = localStorage.getItem(vkBellKey); } catch (e) { /* storage refused */ }
  return vkBellChoices.includes(stored) ? stored : vkBellChoices[0];
}

vkBellSelect.addEventListener('change', () => {
  try { localStorage.setItem(vkBellKey, vkBellSelect.value); } catch (e) { /* storage refused */ }
  vkScreen.focus();
});

// The palette choice on the bar reloads the page with its address.
const vkPaletteSelect = document.getElementById('vk-palette');
vkPaletteSelect.value = vkPalette;
vkPaletteSelect.addEventListener('change', () => {
  const params = new URLSearchParams(location.search);
  if (vkPaletteSelect.value === 'dos') params.delete('palette');
  else params.set('palette', vkPaletteSelect.value);
  const query = params.toString();
  location.search = query ? '?' + query : '';
});

// The link to the other program keeps the palette.
const vkOther = document.getElementById('vk-other');
if (vkOther && vkPalette !== 'dos') vkOther.href += '?palette=' + vkPalette;

// ---- The high-contrast palette -------------------------------------------------------

// The PC's sixteen colours, as page.css gives them.
const vkDosColours = ['#000000', '#0000aa', '#00aa00', '#00aaaa', '#aa0000', '#aa00aa', '#aa5500', '#aaaaaa',
  '#555555', '#5555ff', '#55ff55', '#55ffff', '#ff5555', '#ff55ff', '#ffff55', '#ffffff'];

// A colour's relative luminance, as WCAG 2 defines it.
function vkLuminance(rgb) {
  const [r, g, b] = rgb.map((v) => {
    const c = v / 255;
    return c <= 0.03928 ? c / 12.92 : ((c + 0.055) / 1.055) ** 2.4;
  });
  return 0.2126 * r + 0.7152 * g + 0.0722 * b;
}

function vkRatio(a, b) {
  const la = vkLuminance(a), lb = vkLuminance(b);
  return (Math.max(la, lb) + 0.05) / (Math.min(la, lb) + 0.05);
}

const vkRgb = (hex) => [1, 3, 5].map((k) => parseInt(hex.substr(k, 2), 16));
const vkHex = (rgb) => '#' + rgb.map((v) => Math.round(v).toString(16).padStart(2, '0')).join('');

// The colour nearest the foreground's that reads on the background: mixed
// towards black or white, whichever the background lets go further, until the
// pair reaches the minimum (black or white themselves always do).
function vkReadable(fg, bg) {
  const towards = vkRatio([0, 0, 0], bg) > vkRatio([255, 255, 255], bg) ? [0, 0, 0] : [255, 255, 255];
  for (let t = 0; t <= 1.0001; t += 0.05) {
    const mixed = fg.map((v, k) => Math.round(v + (towards[k] - v) * t));
    if (vkRatio(mixed, bg) >= vkContrastMin) return mixed;
  }
  return towards;
}

// Every foreground on every background of the DOS colours, made readable: one
// rule a pair, added to the page's own style sheet.
// Added once; a page opened as a file may not change its sheet, and keeps the PC's.
function vkContrastRules() {
  if (vk.contrastRules) return;
  const sheet = [...document.styleSheets].find((s) => /page\.css$/.test(s.href || ''));
  if (!sheet) return;
  vk.contrastRules = true;
  try {
    for (let bg = 0; bg < 8; bg++)
      for (let fg = 0; fg < 16; fg++) {
        const colour = vkHex(vkReadable(vkRgb(vkDosColours[fg]), vkRgb(vkDosColours[bg])));
        sheet.insertRule(`.vk-contrast .f${fg}.g${bg} { color: ${colour}; }`, sheet.cssRules.length);
      }
  } catch (e) { /* the sheet cannot be changed here */ }
}

// On a narrow window (a phone) the PC's colours are lifted to the same minimum,
// since the screen there is read at a small size; wider, they stay the PC's.
const vkNarrow = matchMedia('(max-width: 599.98px)');
function vkPaletteClass() {
  const lifted = vkPalette === 'contrast' || (vkPalette === 'dos' && vkNarrow.matches);
  if (lifted) vkContrastRules();
  vkScreen.classList.toggle('vk-contrast', lifted);
}
if (vkPalette !== 'mono') {
  vkPaletteClass();
  vkNarrow.addEventListener('change', vkPaletteClass);
}

// ---- The screen ------------------------------------------------------------------------

// The width of one cell at a font size of one pixel, and the cell's height in ems.
let vkCellWidth = 0.6;
const vkCellHeight = 1.2;

// What the phone face is shown by (phone.js; the pages' own script that shows
// the first frame reads them too).
const vkPhoneChoiceKey = 'vornek.face'; // "phone", "screen", or none: by the width
const vkPhoneNarrow = matchMedia('(max-width: 599.98px), (max-height: 499.98px) and (max-width: 959.98px) and (pointer: coarse)');

// The program's first frame, when the page has shown it from its copy (a
// template that tests/web/first_frame.mjs writes from the program's own first
// draw, and the tests check against it): its rows are the screen's, the cursor
// as the program places it; else blank rows until the program draws.
const vkFirst = window.vkFirstShown;
if (vkFirst && vkFirst.rows.length === vkRows && vkFirst.rows.every((row) => row.parentNode === vkScreen)) {
  vk.rows = vkFirst.rows;
  vkCellWidth = vkFirst.cell;
  vk.measured = true;
  vk.stats.firstFrame = vkFirst.at;
  vk.snapshot = true;
  vk.shown = true;
  const [row, col, visible] = (vkFirst.cursor || '0 0 0').split(' ').map(Number);
  vk.cursor = { row, col, visible };
  vkPlaceCursor();
} else {
  for (let r = 0; r < vkRows; r++) {
    const row = document.createElement('div');
    row.className = 'vk-row';
    row.textContent = ' '.repeat(vkCols);
    vkScreen.insertBefore(row, vkCursor);
    vk.rows.push(row);
  }
}

// Measure the cell of the screen's font.
function vkMeasure() {
  vk.measured = true;
  const probe = document.createElement('span');
  probe.style.cssText = 'position:absolute;visibility:hidden;font-size:100px;white-space:pre';
  probe.textContent = '\u2550'.repeat(vkCols);
  vkScreen.appendChild(probe);
  vkCellWidth = probe.getBoundingClientRect().width / vkCols / 100 || 0.6;
  probe.remove();
}

// Scale the screen to the room the window leaves beside the bar (and, on a
// narrow window, the on-screen keys below it), keeping the cells' shape; on a
// phone the width decides. Not before a frame is shown (the page's copy of the
// first frame, fitted as it is shown, or the program's, which measures the
// cell and fits the screen), so that the page is laid out once, with it.
function vkFit() {
  if (!vk.shown) return;
  const width = document.documentElement.clientWidth - 24;
  const bar = document.getElementById('vk-bar').getBoundingClientRect().height;
  const height = window.innerHeight - bar - 40;
  let size = Math.min(width / (vkCols * vkCellWidth), height / (vkRows * vkCellHeight));
  if (width < 600) size = width / (vkCols * vkCellWidth);
  vkScreen.style.setProperty('--vk-font', Math.max(3, Math.floor(size * 4) / 4) + 'px');
}

window.addEventListener('resize', vkFit);

// The classes of an attribute byte: foreground, background, blink.
function vkClasses(attr) {
  return 'f' + (attr & 15) + ' g' + ((attr >> 4) & 7) + (attr & 128 ? ' b' : '');
}

// The code page 437 bytes of the frame glyphs (the lines and corners of boxes,
// the shades and blocks), which a screen reader should not read out.
function vkIsFrame(b) {
  return b >= 176 && b <= 223;
}

// Rewrite one row from the cells in the program's memory: a span for each run
// of one attribute, split where frame glyphs begin and end. The program's first
// draw over the page's copy of its frame leaves the rows that are the same.
function vkDrawRow(r, cells) {
  const heap = Module.HEAPU8;
  const spans = [];
  let at = cells + r * vkCols * vkCellBytes;
  let c = 0;
  while (c < vkCols) {
    const attr = heap[at + 1];
    const frame = vkIsFrame(heap[at]);
    let text = '';
    while (c < vkCols && heap[at + 1] === attr && vkIsFrame(heap[at]) === frame) {
      text += vk.glyphs[heap[at]];
      at += vkCellBytes;
      c++;
    }
    const span = document.createElement('span');
    span.className = vkClasses(attr);
    if (frame) span.setAttribute('aria-hidden', 'true');
    span.textContent = text;
    spans.push(span);
  }
  if (vk.snapshot && !vk.stats.frames && vkSameRow(vk.rows[r], spans)) return;
  vk.rows[r].replaceChildren(...spans);
}

// A row shows these spans already: the same classes, aria-hidden and text.
function vkSameRow(row, spans) {
  const shown = row.children;
  if (shown.length !== spans.length) return false;
  for (let k = 0; k < spans.length; k++) {
    const a = shown[k], b = spans[k];
    if (a.className !== b.className || a.textContent !== b.textContent ||
      a.getAttribute('aria-hidden') !== b.getAttribute('aria-hidden')) return false;
  }
  return true;
}

// Show the cursor where the program placed it, or hide it.
function vkPlaceCursor() {
  const { row, col, visible } = vk.cursor;
  vkCursor.hidden = !visible;
  if (visible) {
    vkCursor.style.left = col + 'ch';
    vkCursor.style.top = 'calc(' + (row + 1) * vkCellHeight + 'em - 0.25em)';
  }
}

// A row's text for a screen reader: the frame glyphs left out, runs of blanks as one.
function vkSpoken(r, cells, from = 0, to = vkCols) {
  const heap = Module.HEAPU8;
  let text = '';
  for (let c = from; c < to; c++) {
    const b = heap[cells + (r * vkCols + c) * vkCellBytes];
    text += vkIsFrame(b) ? ' ' : vk.glyphs[b];
  }
  return text.replace(/\s+/g, ' ').trim();
}

// The logical attribute of a cell.
function vkLogical(cells, r, c) {
  return Module.HEAPU8[cells + (r * vkCols + c) * vkCellBytes + 2];
}

// The menu on the screen, if any: the rows it spans and what a screen reader
// says of the item its bar is on ("Using the Calculator, item 2 of 6").
function vkMenu(cells) {
  for (let r = 0; r < vkRows; r++)
    for (let c = 1; c < vkCols; c++) {
      if (vkLogical(cells, r, c) !== vkAttrMenuBar || vkLogical(cells, r, c - 1) !== vkAttrMenu) continue;
      let end = c;
      while (end < vkCols && vkLogical(cells, r, end) === vkAttrMenuBar) end++;
      // The menu's rows: its blank margin beside the bar's column, in the menu's colours.
      const inside = (row) => row >= 0 && row < vkRows && vkLogical(cells, row, c - 1) === vkAttrMenu &&
        Module.HEAPU8[cells + (row * vkCols + c - 1) * vkCellBytes] === 32;
      let top = r, bottom = r;
      while (inside(top - 1)) top--;
      while (inside(bottom + 1)) bottom++;
      const items = [];
      let chosen = 0;
      for (let row = top; row <= bottom; row++) {
        const text = vkSpoken(row, cells, c, end);
        if (!text) continue;
        items.push(text);
        if (row === r) chosen = items.length;
      }
      if (!chosen) return null;
      return { top: top - 1, bottom: bottom + 1, said: `${items[chosen - 1]}, item ${chosen} of ${items.length}` };
    }
  return null;
}

// The calculator's display line, when it is on the screen.
function vkDisplayLine(cells) {
  if (vkProgram !== 'vornek') return null;
  for (let c = vkDisplayFrom; c < vkDisplayTo; c++)
    if (vkLogical(cells, vkDisplayRow, c) !== vkAttrDisplayLine) return null;
  return vkSpoken(vkDisplayRow, cells, vkDisplayFrom, vkDisplayTo);
}

// The text of the calculator's error box, when one is on the screen.
function vkErrorText(cells) {
  const lines = [];
  for (let r = 0; r < vkRows; r++) {
    let from = -1, to = -1;
    for (let c = 0; c < vkCols; c++)
      if (vkLogical(cells, r, c) === vkAttrErrorText) {
        if (from < 0) from = c;
        to = c + 1;
      }
    if (from >= 0) {
      const text = vkSpoken(r, cells, from, to);
      if (text) lines.push(text);
    }
  }
  return lines.join(' ');
}

// The editor row or memo line the cursor is on: its cells of the cursor's own
// attribute, so that the panels beside it are left out.
function vkCursorRow(cells) {
  const { row, col, visible } = vk.cursor;
  if (!visible) return null;
  const attr = vkLogical(cells, row, col);
  if (attr !== vkAttrEditor && attr !== vkAttrDisplayLine && attr !== vkAttrMemoText) return null;
  let from = col, to = col + 1;
  while (from > 0 && vkLogical(cells, row, from - 1) === attr) from--;
  while (to < vkCols && vkLogical(cells, row, to) === attr) to++;
  return { at: row, text: vkSpoken(row, cells, from, to) };
}

// What a screen reader is told of the calculator's new frame, one thing at a
// time: an error box's text once, the item a menu's bar moved to, the row an
// editor's cursor reached, the display line's new value, or, in a schedule or
// the help, the first line of those that changed; never the panels beside.
function vkTellCalculator(cells, rows) {
  const error = vkErrorText(cells);
  const menu = vkMenu(cells);
  const display = vkDisplayLine(cells);
  const editing = vkCursorRow(cells);
  let said = null;
  if (error) {
    if (error !== vk.spoken.error) said = error;
  } else if (menu) {
    if (menu.said !== vk.spoken.menu) said = menu.said;
  } else if (editing && display !== null && editing.at !== vkDisplayRow) {
    const key = editing.at + ':' + editing.text;
    if (key !== vk.spoken.editing && editing.text) said = editing.text;
    vk.spoken.editing = key;
  } else if (display !== null) {
    if (display !== vk.spoken.display && vk.spoken.display !== undefined) said = display;
  } else {
    for (let r = 0; r < vkRows && said === null; r++) {
      if (!Module.HEAPU8[rows + r]) continue;
      const text = vkSpoken(r, cells);
      if (/[0-9A-Za-z]/.test(text)) said = text;
    }
  }
  vk.spoken.error = error;
  vk.spoken.menu = menu ? menu.said : null;
  if (!editing) vk.spoken.editing = null;
  if (display !== null) vk.spoken.display = display;
  if (said) vkLive.textContent = said;
}

// What a screen reader is told of a new frame: the item a menu's bar moved to,
// or the display line's new value, or else the rows that changed.
function vkTell(cells, rows) {
  if (vkProgram === 'vornek') return vkTellCalculator(cells, rows);
  const menu = vkMenu(cells);
  const display = vkDisplayLine(cells);
  const said = [];
  let displayChanged = display !== null && display !== vk.spoken.display && Module.HEAPU8[rows + vkDisplayRow];
  if (displayChanged && vk.spoken.display !== undefined) {
    said.push(display);
  } else {
    for (let r = 0; r < vkRows; r++) {
      if (!Module.HEAPU8[rows + r] || (menu && r >= menu.top && r <= menu.bottom)) continue;
      const text = vkSpoken(r, cells);
      if (text) said.push(text);
    }
  }
  if (menu && menu.said !== vk.spoken.menu) said.push(menu.said);
  vk.spoken.menu = menu ? menu.said : null;
  if (display !== null) vk.spoken.display = display;
  if (said.length) vkLive.textContent = said.join('\n');
}

// What waits for the first frame, in the same task, before the browser paints
// it: the notes below the screen, the on-screen keys, what another script of
// the page waits for (vk.onFirstFrame), the cell measured and the screen
// fitted, the bell chosen last time; then, at idle, the service worker.
function vkFirstFrameDone() {
  document.getElementById('vk-loading').hidden = true;
  document.body.classList.add('vk-started');
  vkPadBuild();
  if (vk.onFirstFrame) vk.onFirstFrame();
  // The page's copy of the frame was fitted already, to the same room (the
  // page keeps its scroll bar's gutter, so the notes that come now leave it).
  if (!vk.measured) {
    vkMeasure();
    vkFit();
  }
  vkBellSelect.value = vkBellChoice();
  vkKeepForOffline();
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
    vk.cells = cells;
    for (let r = 0; r < vkRows; r++)
      if (Module.HEAPU8[rows + r]) vkDrawRow(r, cells);
    vk.cursor = { row, col, visible };
    vkPlaceCursor();
    vkTell(cells, rows);
    if (vk.onFrame) vk.onFrame(cells, rows);
    const now = performance.now();
    const first = !vk.stats.frames;
    vk.stats.frames++;
    vk.stats.lastFrame = now;
    if (first) {
      vk.stats.programFrame = now;
      if (!vk.snapshot) vk.stats.firstFrame = now;
      vk.shown = true;
      vkFirstFrameDone();
    }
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
      vkPasteFeed();
      vkEarlyFeed();
      if (Module._web_keys_ready()) vkWake();
    });
  },

  // The program has ended: say so below the screen.
  vkEnd(status, message) {
    vk.ended = true;
    vk.status = status;
    const end = document.getElementById('vk-end');
    vkPrinterCheck();
    // The tutorial's last item leads to the calculator it teaches (unless
    // something printed would be lost on the way).
    if (vkProgram === 'vktutor' && status === 0 && !message && vk.printed === vk.saved) {
      end.textContent = 'The tutorial has ended; on to the calculator.';
      end.hidden = false;
      location.assign('vornek.html' + location.search);
      return;
    }
    end.textContent = (message ? message + '. ' : '') + (vkProgram === 'vornek' ? 'The calculator' : 'The tutorial') +
      ' has ended' + (status ? ' (status ' + status + ')' : '') + '; reload the page to start it again.';
    if (vkProgram === 'vktutor' && !status) end.textContent += ' The calculator is at vornek.html.';
    end.hidden = false;
  },

  // The WebAssembly compiled from the start, instantiated with the program's imports.
  instantiateWasm(imports, done) {
    vkWasm.then((module) => WebAssembly.instantiate(module, imports).then((instance) => done(instance, module)))
      .catch((e) => Module.onAbort(e && e.message ? e.message : String(e)));
    return {};
  },

  // The program cannot run: its WebAssembly did not load or start.
  onAbort(what) {
    if (!vk.failed) vkFail(`The WebAssembly of ${vkProgramName} (${vkProgram}.wasm) could not be started: ${what}.`);
  },
};

// The tutorial's one argument from the address, after "--": whatever it says, it
// is never an option (an option would end the program before its first screen).
// The calculator takes none: one in the address (the tutorial's, carried on to
// the calculator by its last item) is said in the page's alert and left out.
const vkArg = vkParams.get('arg');
if (vkArg !== null && vkProgram === 'vktutor') Module.arguments = ['--', vkArg.slice(0, vkArgMax)];
if (vkArg !== null && vkProgram === 'vornek') {
  const box = document.getElementById('vk-fail');
  box.textContent = 'The calculator takes no argument: "arg=' + vkArg.slice(0, vkArgMax) +
    '" in the address is left out, and the calculator starts without it.';
  box.hidden = false;
}

// A program that ends before its first screen says so rather than leaving the
// page on its loading line.
Module.onExit = (status) => {
  if (vk.stats.frames || vk.ended) return;
  vk.ended = true;
  vk.status = status;
  document.getElementById('vk-loading').hidden = true;
  const end = document.getElementById('vk-end');
  end.textContent = `${vkProgram === 'vornek' ? 'The calculator' : 'The tutorial'} ended before its first ` +
    `screen (status ${status}); reload the page to start it again.`;
  end.hidden = false;
};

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
// Before the program waits for keys (its first frame may be the page's copy)
// the key waits its turn in vk.early.
function vkKeyDown(e) {
  if (vk.ended || e.isComposing) return;
  const copying = e.ctrlKey && (e.key === 'c' || e.key === 'C' || e.key === 'Insert') &&
    String(window.getSelection()).length > 0;
  if (copying) return;
  // Tab and Shift-Tab move the focus as on any page (the tutorial has no use for
  // them), so the keyboard alone can leave the screen.
  if (e.key === 'Tab' && !e.ctrlKey && !e.altKey && !e.metaKey) return;
  // Ctrl-V and Shift-Ins paste: the browser's paste event brings the text as keys.
  const pasting = (e.ctrlKey && !e.altKey && (e.key === 'v' || e.key === 'V')) ||
    (e.shiftKey && !e.ctrlKey && !e.altKey && e.key === 'Insert');
  if (pasting) return;
  if (e.key === 'Alt' || e.key === 'AltGraph') e.preventDefault(); // the browser's menu bar
  if (vkEarly()) {
    // Which keys the program leaves to the browser only it can say: the keys
    // that type or move are kept from the browser, its shortcuts are not.
    if (!e.ctrlKey && !e.altKey && !e.metaKey && e.key !== 'F11' && e.key !== 'F12') e.preventDefault();
    vkEarlyPush({ key: String(e.key), code: String(e.code), mods: vkMods(e), when: e.timeStamp });
    return;
  }
  if (!vkSend(String(e.key), String(e.code), vkMods(e), e.timeStamp)) return;
  e.preventDefault();
  e.stopPropagation();
}

// Hand one key (a key event's key and code values and its modifiers) to the
// program and wake it; false when the key is not the program's. A key given
// before the program waited goes in at its own moment (at), so that ESC and the
// key after it are read as they were typed.
function vkSend(key, code, mods, when = performance.now(), at = performance.now()) {
  // The program is suspended in its key wait here, so the texts go through its own
  // buffers rather than its stack.
  const texts = Module._web_key_texts();
  stringToUTF8(key, texts, vkTextMax);
  stringToUTF8(code, texts + vkTextMax, vkTextMax);
  const taken = Module._web_key_event(texts, texts + vkTextMax, mods, at);
  if (!taken) return false;
  vk.stats.keys++;
  vk.stats.lastKey = when;
  if (taken & 2) setTimeout(vkTick, Module._web_esc_wait() + 1);
  vkWake();
  return true;
}

// Keys, pad presses and pastes given before the program first waits for keys,
// in order, at most vkEarlyMax of them; handed over once it waits.
const vkEarlyMax = 64;

// True while what is given must wait for the program: it has not run yet, or
// earlier keys still wait their turn.
function vkEarly() {
  return !Module.calledRun || vk.early.length > 0;
}

function vkEarlyPush(item) {
  if (vk.early.length >= vkEarlyMax) {
    vkNote(`Only the first ${vkEarlyMax} keys given while ${vkProgramName} started were kept.`);
    return;
  }
  vk.early.push(item);
}

// Hand the waiting keys over, as many as the program's queue has room for; a
// paste among them goes whole before the keys after it.
function vkEarlyFeed() {
  while (vk.early.length && !vk.paste.length && Module._web_keys_ready() < vkPasteBatch) {
    const item = vk.early.shift();
    if (item.paste !== undefined) vkPasteText(item.paste);
    else if (item.pad) vkSendPadKey(item.key, item.code, item.mods);
    else vkSend(item.key, item.code, item.mods, item.when, item.when);
  }
}

vkScreen.addEventListener('keydown', vkKeyDown);
vkScreen.addEventListener('keyup', (e) => {
  if (e.key === 'Alt') e.preventDefault();
});
window.addEventListener('load', () => {
  vkScreen.focus();
  vkFit();
});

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

// ---- Paste --------------------------------------------------------------------------------

// Pasted text goes in as the keys that type it, a line break as Enter, as in a
// terminal. The program's queue holds a limited number of keys, so they are
// handed over a part at a time, topped up whenever the program waits. A text
// longer than vkPasteMax characters is refused whole, and the page says so:
// never a part of it typed and the rest dropped.
const vkPasteMax = 4096, vkPasteBatch = 64;

function vkPasteFeed() {
  while (vk.paste.length && Module._web_keys_ready() < vkPasteBatch) {
    const ch = vk.paste.shift();
    if (ch === '\n') vkSend('Enter', 'Enter', 0);
    else vkSend(ch, '', 0);
  }
}

// Say a short note below the screen (and to a screen reader), or take it away.
function vkNote(text) {
  const note = document.getElementById('vk-note');
  if (!note) return;
  note.textContent = text;
  note.hidden = !text;
}

// Type a text in as keys, or refuse it whole when it is too long; true when taken.
function vkPasteText(raw) {
  const text = raw.replace(/\r\n?/g, '\n');
  const chars = [...text].filter((ch) => ch === '\n' || ch >= ' ');
  if (chars.length + vk.paste.length > vkPasteMax) {
    vkNote(`The pasted text (${chars.length.toLocaleString('en')} characters) was not typed: ` +
      `the page types at most ${vkPasteMax.toLocaleString('en')} characters at a time.`);
    return false;
  }
  vkNote('');
  vk.paste.push(...chars);
  vkPasteFeed();
  return true;
}

vkScreen.addEventListener('paste', (e) => {
  if (vk.ended) return;
  e.preventDefault();
  const text = e.clipboardData ? e.clipboardData.getData('text/plain') : '';
  if (vkEarly()) vkEarlyPush({ paste: text });
  else vkPasteText(text);
});

// ---- The on-screen keys -------------------------------------------------------------------

// Each button: what it shows, its name for a screen reader (as the key strips
// write it), and the key event it stands for.
const vkPadKeys = [
  ['ESC', 'ESC', 'Escape'], ['F1'], ['F2'], ['F3'], ['F4'], ['F5'], ['F6'], ['F7'], ['F8'], ['F9'], ['F10'],
  ['7'], ['8'], ['9'], ['/'], ['4'], ['5'], ['6'], ['*'], ['1'], ['2'], ['3'], ['-'], ['0'], ['.'], ['+'],
  ['Enter', 'Enter', 'Enter'],
  ['\u2191', 'Up', 'ArrowUp'], ['\u2193', 'Down', 'ArrowDown'], ['\u2190', 'Left', 'ArrowLeft'],
  ['\u2192', 'Right', 'ArrowRight'], ['PgUp', 'PgUp', 'PageUp'], ['PgDn', 'PgDn', 'PageDown'],
  ['Home'], ['End'], ['Ins', 'Ins', 'Insert'], ['Del', 'Del', 'Delete'], ['\u232b', 'Backspace', 'Backspace'],
  ...'s x c f k t p A d a g h m H T R w v l % ^ q \\ e y n S D P L E B V C z Z o'.split(' ').map((k) => [k]),
];
const vkLatchKeys = [['SHFT', vkModShift], ['ALT', vkModAlt], ['CTRL', vkModCtrl]];
const vkLatched = { mods: 0, buttons: [] };

// The code value of a character key, as a keyboard would give it.
function vkCodeOf(ch) {
  if (/^[a-z]$/i.test(ch)) return 'Key' + ch.toUpperCase();
  if (/^[0-9]$/.test(ch)) return 'Digit' + ch;
  return '';
}

// Hand the program a key of an on-screen pad as a key of its own: an ESC
// waiting from before goes alone first, and an ESC of the pad goes at once, so
// that no two taps ever merge into Alt with a key (the pads latch Alt instead).
function vkSendPadKey(key, code, mods) {
  const flush = () => Module._web_key_tick(performance.now() + Module._web_esc_wait());
  flush();
  const taken = vkSend(key, code, mods);
  flush();
  vkWake();
  return taken;
}

// Press an on-screen key with the modifiers latched, then let them go.
function vkPadPress(key) {
  const mods = vkLatched.mods;
  let value = key;
  if (key.length === 1 && (mods & vkModShift) && /[a-z]/.test(key)) value = key.toUpperCase();
  const code = key.length === 1 ? vkCodeOf(key) : key;
  if (vkEarly()) vkEarlyPush({ key: value, code, mods, pad: true });
  else vkSendPadKey(value, code, mods);
  vkLatched.mods = 0;
  for (const b of vkLatched.buttons) b.setAttribute('aria-pressed', 'false');
}

function vkPadButton(pad, text, label) {
  const b = document.createElement('button');
  b.type = 'button';
  b.textContent = text;
  b.setAttribute('aria-label', label);
  // The screen keeps the focus, so the keyboard goes on typing into it.
  b.addEventListener('pointerdown', (e) => e.preventDefault());
  pad.appendChild(b);
  return b;
}

function vkPadBuild() {
  const pad = document.getElementById('vk-pad');
  for (const [text, mod] of vkLatchKeys) {
    const b = vkPadButton(pad, text, text);
    b.classList.add('vk-latch');
    b.setAttribute('aria-pressed', 'false');
    b.addEventListener('click', () => {
      vkLatched.mods ^= mod;
      b.setAttribute('aria-pressed', String(Boolean(vkLatched.mods & mod)));
    });
    vkLatched.buttons.push(b);
  }
  for (const [text, label = text, key = text] of vkPadKeys) {
    const b = vkPadButton(pad, text, label);
    b.addEventListener('click', () => {
      if (!vk.ended) vkPadPress(key);
    });
  }
}

// ---- Taps on the keypad picture -----------------------------------------------------------

// The calculator's keypad picture: where each key's name is on the screen (row,
// column, the name), the cells a tap on it may land on (rows and columns, ends
// included), and the key.
const vkPictureKeys = [
  ...['F1', 'F2', 'F3', 'F4', 'F5'].map((k, i) => ({ at: [9, 26 + 4 * i, k], rows: [9, 10], cols: [25 + 4 * i, 28 + 4 * i], key: k })),
  ...['F6', 'F7', 'F8', 'F9'].map((k, i) => ({ at: [12, 26 + 4 * i, k], rows: [12, 13], cols: [25 + 4 * i, 28 + 4 * i], key: k })),
  { at: [12, 41, 'F10'], rows: [12, 13], cols: [41, 44], key: 'F10' },
  { at: [9, 46, 'E'], rows: [9, 13], cols: [45, 46], key: 'Enter' },
  ...['7', '8', '9', '*', '4', '5', '6', '-', '1', '2', '3'].map((k, i) => {
    const row = [9, 11, 13][Math.floor(i / 4)], col = 48 + 2 * (i % 4);
    return { at: [row, col, k], rows: [row, row + 1], cols: [col, col + 1], key: k };
  }),
  { at: [14, 54, '+'], rows: [13, 15], cols: [54, 55], key: '+' },
  { at: [15, 46, '/'], rows: [15, 15], cols: [45, 47], key: '/' },
  { at: [15, 49, '0'], rows: [15, 15], cols: [48, 50], key: '0' },
  { at: [15, 52, '.'], rows: [15, 15], cols: [51, 53], key: '.' },
  ...[['Clr', 'c'], ['Clx', 'x'], ['Clf', 'f'], ['Chs', 's']].map(([name, k], i) =>
    ({ at: [15, 26 + 4 * i, name], rows: [15, 15], cols: [25 + 4 * i, 29 + 4 * i], key: k })),
];

// The key of the picture under a cell, when the picture shows that key there
// (in the program's cells, or before it has drawn, in the page's copy of its
// first frame).
function vkPictureKey(row, col) {
  if (vkProgram !== 'vornek' || (!vk.cells && !vk.snapshot)) return null;
  for (const k of vkPictureKeys) {
    if (row < k.rows[0] || row > k.rows[1] || col < k.cols[0] || col > k.cols[1]) continue;
    const [r, c, name] = k.at;
    let shown = '';
    if (!vk.cells) shown = [...vk.rows[r].textContent].slice(c, c + name.length).join('');
    else for (let i = 0; i < name.length; i++) shown += vk.glyphs[Module.HEAPU8[vk.cells + (r * vkCols + c + i) * vkCellBytes]];
    return shown === name ? k.key : null;
  }
  return null;
}

vkScreen.addEventListener('click', (e) => {
  if (vk.ended || String(window.getSelection()).length) return;
  const box = vk.rows[0].getBoundingClientRect();
  const cellWidth = box.width / vkCols, cellHeight = box.height;
  const row = Math.floor((e.clientY - box.top) / cellHeight), col = Math.floor((e.clientX - box.left) / cellWidth);
  const key = vkPictureKey(row, col);
  if (key) vkPadPress(key);
});

// ---- The focus ------------------------------------------------------------------------------

// A cue while the screen does not have the keys.
const vkUnfocused = document.getElementById('vk-unfocused');
function vkFocusCue() {
  vkUnfocused.hidden = document.activeElement === vkScreen;
}
vkScreen.addEventListener('focus', vkFocusCue);
vkScreen.addEventListener('blur', vkFocusCue);
window.addEventListener('blur', vkFocusCue);
window.addEventListener('focus', vkFocusCue);

// ---- Loading the program ----------------------------------------------------------------------

// Say on the page what failed and what to try.
function vkFail(what) {
  const box = document.getElementById('vk-fail');
  const tries = location.protocol === 'file:'
    ? 'The page is open as a file, and browsers load WebAssembly over HTTP only: serve the directory, ' +
      'for instance with "python3 -m http.server", and open it from there.'
    : 'Reload the page; if it fails again, check that every file of the build directory is served ' +
      '(the .js and .wasm beside the page) and that the site\'s Content-Security-Policy allows ' +
      '\'wasm-unsafe-eval\'.';
  box.textContent = what + ' ' + tries;
  box.hidden = false;
  // The page's copy of the program's first frame goes: the program will not come.
  if (vk.snapshot && !vk.stats.frames) for (const row of vk.rows) row.textContent = ' '.repeat(vkCols);
  document.body.classList.add('vk-started');
  document.getElementById('vk-loading').hidden = true;
  vk.failed = what;
}

// A fetch or a start that fails before the program runs, where the runtime
// does not report it itself (a page opened as a file fails that way).
window.addEventListener('unhandledrejection', (e) => {
  if (Module.calledRun || vk.failed) return;
  const reason = e.reason && e.reason.message ? e.reason.message : String(e.reason);
  vkFail(`The WebAssembly of ${vkProgramName} (${vkProgram}.wasm) could not be loaded: ${reason}.`);
});

if (typeof WebAssembly !== 'object') {
  vkFail(`This browser cannot run WebAssembly, which ${vkProgramName} needs.`);
} else if (location.protocol === 'file:') {
  // Browsers fetch nothing for a page opened as a file, and say nothing the page
  // could catch when the WebAssembly's fetch fails.
  vkFail(`The WebAssembly of ${vkProgramName} (${vkProgram}.wasm) cannot be loaded.`);
} else {
  const script = document.createElement('script');
  script.src = vkProgram + '.js';
  script.addEventListener('error', () => vkFail(`The script of ${vkProgramName} (${vkProgram}.js) could not be loaded.`));
  document.body.appendChild(script);
}

// Kept for offline use once loaded over HTTP (a page opened as a file has none):
// the service worker is registered once the first frame is up, at idle, and
// asked to keep this page's files; the other program's page is kept when it is
// opened, so a visit of one page downloads nothing of the other.
function vkKeepForOffline() {
  if (!('serviceWorker' in navigator) || location.protocol === 'file:') return;
  const idle = window.requestIdleCallback || ((f) => setTimeout(f, 100));
  idle(() => {
    navigator.serviceWorker.register('sw.js').then(() => navigator.serviceWorker.ready).then((reg) => {
      reg.active.postMessage({ page: vkProgram });
    }).catch(() => { /* refused: the page works online */ });
  }, { timeout: 1000 });
}

vkFocusCue();
// The page's copy of the first frame was fitted as it was shown (fitted again
// here, to the same size); without it, the program's first frame is.
vkFit();
