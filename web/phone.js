//# allFunctionsCalledOnLoad
// The calculator's phone face (vornek.html on a narrow screen, or by the choice
// kept under vkPhoneChoiceKey): the display line large, the stack and the
// time-value registers readable, the settings on one line, and a keypad laid out
// as a calculator's with a shift layer for the rest of the keys. It runs over the
// same program as the 80 x 25 screen and hands its keys in through the page's
// own key path (vkSendPadKey in page.js), so each tap is one real key. Where the
// calculator leaves its face (an editor, a menu, a schedule, the memo, the help)
// the 80 x 25 screen itself is shown in the face at a readable size, to pan and
// zoom; where it takes text (the memo, the headings) a text field takes the
// focus, so that the phone's own keyboard types into it. The 80 x 25 view is one
// tap away and back.
// (The first line asks the browser to compile all of this script as it
// arrives, off the main thread: nearly all of it runs at the start.)
'use strict';
// (vkPhoneChoiceKey and vkPhoneNarrow are page.js's: the page's copy of the
// calculator's first frame is shown only where the face is not.)

// The keys of the face. Each: what it shows, its accessible name (what it does),
// the key event it stands for (key value and modifiers), and its place in the
// upright grid and the sideways one ([row, column, columns spanned]). The
// shift layer's keys take their places in order; adding a key there is adding
// a line. A key marked stay leaves the shift layer up (the keys that move in an
// editor or a schedule, the latches).
const vkPhoneMain = [
  { text: 'n', name: 'n, number of periods', key: 'F1', up: [1, 1], side: [1, 1], cls: 'tvm' },
  { text: 'i', name: 'i, interest rate per period', key: 'F2', up: [1, 2], side: [1, 2], cls: 'tvm' },
  { text: 'pv', name: 'pv, present value', key: 'F3', up: [1, 3], side: [1, 3], cls: 'tvm' },
  { text: 'pmt', name: 'pmt, payment', key: 'F4', up: [1, 4], side: [1, 4], cls: 'tvm' },
  { text: 'fv', name: 'fv, future value', key: 'F5', up: [1, 5], side: [1, 5], cls: 'tvm' },
  { text: 'SHIFT', name: 'shift: more keys', shift: true, up: [2, 1], side: [1, 6] },
  { text: 'CLx', name: 'clear X', key: 'x', up: [2, 2], side: [2, 6] },
  { text: '\u232b', name: 'backspace', key: 'Backspace', up: [2, 3], side: [2, 7] },
  { text: 'CHS', name: 'change sign', key: 's', up: [2, 4], side: [3, 6] },
  { text: 'ESC', name: 'escape: leave, or quit', key: 'Escape', up: [2, 5], side: [1, 7] },
  { text: '7', key: '7', up: [3, 1], side: [2, 1], cls: 'digit' },
  { text: '8', key: '8', up: [3, 2], side: [2, 2], cls: 'digit' },
  { text: '9', key: '9', up: [3, 3], side: [2, 3], cls: 'digit' },
  { text: '\u00f7', name: 'divide', key: '/', up: [3, 4], side: [2, 4], cls: 'op' },
  { text: 'x\u2194y', name: 'swap X and Y', key: 'w', up: [3, 5], side: [2, 5] },
  { text: '4', key: '4', up: [4, 1], side: [3, 1], cls: 'digit' },
  { text: '5', key: '5', up: [4, 2], side: [3, 2], cls: 'digit' },
  { text: '6', key: '6', up: [4, 3], side: [3, 3], cls: 'digit' },
  { text: '\u00d7', name: 'multiply', key: '*', up: [4, 4], side: [3, 4], cls: 'op' },
  { text: 'R\u2193', name: 'roll down', key: 'v', up: [4, 5], side: [3, 5] },
  { text: '1', key: '1', up: [5, 1], side: [4, 1], cls: 'digit' },
  { text: '2', key: '2', up: [5, 2], side: [4, 2], cls: 'digit' },
  { text: '3', key: '3', up: [5, 3], side: [4, 3], cls: 'digit' },
  { text: '\u2212', name: 'subtract', key: '-', up: [5, 4], side: [4, 4], cls: 'op' },
  { text: '\u221ax', name: 'square root', key: 'q', up: [5, 5], side: [4, 5] },
  { text: '0', key: '0', up: [6, 1], side: [5, 1], cls: 'digit' },
  { text: '.', name: 'decimal point', key: '.', up: [6, 2], side: [5, 2], cls: 'digit' },
  { text: 'EEX', name: 'exponent', key: 'e', up: [6, 3], side: [5, 3] },
  { text: '+', name: 'add', key: '+', up: [6, 4], side: [5, 4], cls: 'op' },
  { text: '1/x', name: 'reciprocal', key: '\\', up: [6, 5], side: [4, 6] },
  { text: 'ENTER', name: 'Enter', key: 'Enter', up: [7, 1, 3], side: [5, 5, 3], cls: 'enter' },
  { text: 'y\u02e3', name: 'power: Y to the X', key: '^', up: [7, 4], side: [3, 7] },
  { text: '%', name: 'percent', key: '%', up: [7, 5], side: [4, 7] },
];

const vkPhoneShift = [
  { text: 'CLF', name: 'clear the financial registers', key: 'f' },
  { text: 'CLR', name: 'clear the stack', key: 'c' },
  { text: 'LSTx', name: 'last X', key: 'l' },
  { text: 'STO', name: 'store', key: 'S' },
  { text: 'RCL', name: 'recall', key: 'R' },
  { text: 'IRR', name: 'internal rate of return of the cash flows', key: 'F2', mods: vkModShift },
  { text: 'CFs', name: 'edit the cash flows', key: 'F1', mods: vkModShift },
  { text: 'YIELD', name: 'the yield menu: NPV and the other tools', key: 'F3', mods: vkModShift },
  { text: 'SCHED', name: 'show the payment schedule', key: 'F4', mods: vkModAlt },
  { text: 'CF SCH', name: 'show the cash-flow schedule', key: 'F2', mods: vkModAlt },
  { text: 'TOOLS', name: 'the tools menu: days between dates, a date plus days, bonds, depreciation, rates', key: 'F4', mods: vkModShift },
  { text: 'STATS', name: 'the statistics menu of the pairs added', key: 'F5', mods: vkModShift },
  { text: '\u03a3+', name: 'add the pair: x from X, y from Y', key: 'z' },
  { text: '\u03a3\u2212', name: 'take out the pair: x from X, y from Y', key: 'Z' },
  { text: 'AMRT', name: 'amortize a range of payments', key: 'B' },
  { text: '\u0394%', name: 'percent change', key: 'D' },
  { text: '%T', name: 'percent of total', key: 'P' },
  { text: 'LN', name: 'natural logarithm', key: 'L' },
  { text: 'e\u02e3', name: 'e to the X', key: 'E' },
  { text: 'rr', name: 'rr, reinvestment rate', key: 'F6' },
  { text: 'sfr', name: 'sfr, sinking fund rate', key: 'F7' },
  { text: 'lbr', name: 'lbr, limited borrowing rate', key: 'F8' },
  { text: 'FACT', name: 'edit the payment factors', key: 'F9' },
  { text: 'HELP', name: 'help', key: 'F10' },
  { text: '\u2191', name: 'up', key: 'ArrowUp', stay: true },
  { text: '\u2193', name: 'down', key: 'ArrowDown', stay: true },
  { text: '\u2190', name: 'left', key: 'ArrowLeft', stay: true },
  { text: '\u2192', name: 'right', key: 'ArrowRight', stay: true },
  { text: 'PgUp', name: 'page up', key: 'PageUp', stay: true },
  { text: 'PgDn', name: 'page down', key: 'PageDown', stay: true },
  { text: 'Home', name: 'home: the first', key: 'Home', stay: true },
  { text: 'End', name: 'end: the last', key: 'End', stay: true },
  { text: 'Ins', name: 'insert', key: 'Insert', stay: true },
  { text: 'Del', name: 'delete', key: 'Delete', stay: true },
  { text: 'MEMO', name: 'edit the memo', key: 'm' },
  { text: 'HEAD', name: 'edit the report headings', key: 'H' },
  { text: 'RATES', name: 'edit the rates', key: 'I' },
  { text: 'TUTOR', name: 'run the tutorial', key: 'T' },
  { text: 'PRT', name: 'print the payment schedule', key: 'F4', mods: vkModCtrl },
  { text: 'PRT CF', name: 'print the cash-flow schedule', key: 'F2', mods: vkModCtrl },
  { text: 'MODE', name: 'calculation mode: RPN or ten-key', key: 'k' },
  { text: 'DEC', name: 'display decimals from X', key: 'd' },
  { text: 'DMY', name: 'date order: month.day-year or day.month-year', key: 'o' },
  { text: 'TAPE', name: 'printing tape on or off', key: 't' },
  { text: 'PMT M', name: 'payment mode', key: 'p' },
  { text: 'AMRT M', name: 'amortization mode', key: 'A' },
  { text: 'ADV', name: 'advance payments from X', key: 'a' },
  { text: 'ST BEG', name: 'subtotal start from X', key: 'g' },
  { text: 'ST FRQ', name: 'subtotal frequency from X', key: 'h' },
  { text: 'FIN', name: 'show or hide the financial display', key: 'F1', mods: vkModAlt },
  { text: 'STACK', name: 'show or hide the stack display', key: 'F3', mods: vkModAlt },
  { text: 'STAT', name: 'show or hide the status display', key: 'F5', mods: vkModAlt },
  { text: 'Y', name: 'yes', key: 'y' },
  { text: 'N', name: 'no', key: 'n' },
  { text: 'TEXT', name: 'type with the keyboard', typing: true },
  { text: 'ALT', name: 'alt: hold for the next key', latch: vkModAlt, stay: true },
  { text: 'CTRL', name: 'control: hold for the next key', latch: vkModCtrl, stay: true },
  { text: 'SHFT', name: 'shift: hold for the next key', latch: vkModShift, stay: true },
];

const vkPhone = {
  on: false,      // the face is shown
  away: false,    // the screen is not the calculator's face: it is shown in the face
  shifted: false, // the shift layer is up
  latched: 0,     // modifiers held for the next key
  typing: false,  // the calculator takes text: the text field is in use
  display: '',    // the display line's text last shown
  taps: 0,        // keys tapped, for the tests
};
window.vkPhone = vkPhone;

// ---- Building the face -------------------------------------------------------------------

// An element with a class and, optionally, text.
function vkPhoneEl(tag, cls, text) {
  const e = document.createElement(tag);
  if (cls) e.className = cls;
  if (text !== undefined) e.textContent = text;
  return e;
}

// A key of the face.
function vkPhoneButton(k) {
  const b = vkPhoneEl('button', 'vk-ph-key' + (k.cls ? ' vk-ph-' + k.cls : ''), k.text);
  b.type = 'button';
  // The name begins with the words shown, as a speech user says them.
  const shown = k.text.replace(/[.*+?^${}()|[\]\\]/g, '\\$&');
  if (k.name) b.setAttribute('aria-label', /\p{L}/u.test(k.text) && !new RegExp(`(^|\\W)${shown}(\\W|$)`, 'i').test(k.name)
    ? `${k.text}, ${k.name}` : k.name);
  if (k.up) {
    b.style.setProperty('--up-row', k.up[0]);
    b.style.setProperty('--up-col', k.up[1]);
    b.style.setProperty('--up-span', k.up[2] || 1);
    b.style.setProperty('--side-row', k.side[0]);
    b.style.setProperty('--side-col', k.side[1]);
    b.style.setProperty('--side-span', k.side[2] || 1);
  }
  if (k.shift || k.latch) b.setAttribute('aria-pressed', 'false');
  // The focus stays where it is (the text field keeps the phone's keyboard up).
  b.addEventListener('pointerdown', (e) => e.preventDefault());
  b.addEventListener('click', () => vkPhonePress(k, b));
  return b;
}

const vkPhoneParts = {};

function vkPhoneBuild() {
  const main = document.querySelector('main');
  const face = vkPhoneEl('section');
  face.id = 'vk-phone';
  face.setAttribute('aria-label', 'The calculator, phone face');

  const top = vkPhoneEl('div', 'vk-ph-top');
  const settings = vkPhoneEl('p', 'vk-ph-settings');
  settings.id = 'vk-ph-settings';
  const toScreen = vkPhoneEl('button', 'vk-ph-view', '80\u00d725');
  toScreen.type = 'button';
  toScreen.id = 'vk-ph-to-screen';
  toScreen.setAttribute('aria-label', '80\u00d725: show the 80 by 25 screen');
  toScreen.addEventListener('click', () => vkPhoneChoose('screen'));
  top.append(settings, toScreen);

  const read = vkPhoneEl('div', 'vk-ph-read');
  read.id = 'vk-ph-read';
  const regs = vkPhoneEl('dl', 'vk-ph-regs');
  const stack = vkPhoneEl('dl', 'vk-ph-stack');
  vkPhoneParts.values = {};
  for (const [list, names] of [[regs, ['n', 'i', 'pv', 'pmt', 'fv']], [stack, ['t', 'z', 'y', 'x']]]) {
    for (const name of names) {
      const row = vkPhoneEl('div');
      const value = vkPhoneEl('dd', '', '');
      row.append(vkPhoneEl('dt', '', name.length === 1 && list === stack ? name.toUpperCase() : name), value);
      list.append(row);
      vkPhoneParts.values[name] = value;
    }
  }
  read.append(regs, stack);

  const display = vkPhoneEl('output', 'vk-ph-display');
  display.id = 'vk-ph-display';
  display.setAttribute('aria-label', 'display line');

  // Where the 80 x 25 screen is shown while the calculator is away from its face.
  const slot = vkPhoneEl('div', 'vk-ph-slot');
  slot.id = 'vk-ph-slot';

  const type = vkPhoneEl('input', 'vk-ph-type');
  type.id = 'vk-ph-type';
  type.type = 'text';
  type.setAttribute('aria-label', 'text for the calculator: what is typed here goes in as keys');
  type.setAttribute('autocomplete', 'off');
  type.setAttribute('autocapitalize', 'off');
  type.setAttribute('autocorrect', 'off');
  type.setAttribute('spellcheck', 'false');
  type.setAttribute('enterkeyhint', 'enter');
  type.placeholder = 'Type here';
  vkPhoneTypeEvents(type);

  const pad = vkPhoneEl('div', 'vk-ph-pad');
  pad.id = 'vk-ph-pad';
  pad.setAttribute('role', 'group');
  pad.setAttribute('aria-label', 'The keys of the calculator');
  const grid = vkPhoneEl('div', 'vk-ph-main');
  for (const k of vkPhoneMain) grid.append(vkPhoneButton(k));
  const layer = vkPhoneEl('div', 'vk-ph-shift');
  layer.id = 'vk-ph-shift';
  layer.setAttribute('role', 'group');
  layer.setAttribute('aria-label', 'More keys');
  const back = vkPhoneButton({ text: 'SHIFT', name: 'shift: back to the number keys', shift: true, cls: 'back' });
  back.setAttribute('aria-pressed', 'true');
  layer.append(back, ...vkPhoneShift.map(vkPhoneButton));
  pad.append(grid, layer);

  face.append(top, read, display, slot, type, pad);
  main.prepend(face);

  // The 80 x 25 screen in a box of its own, which pans when the screen is wider.
  const pan = vkPhoneEl('div', 'vk-pan');
  pan.id = 'vk-pan';
  vkScreen.before(pan);
  pan.append(vkScreen);

  Object.assign(vkPhoneParts, { face, settings, display, slot, type, pad, layer, pan, grid });
}

// ---- The face shown or not ---------------------------------------------------------------

// The choice kept, if any.
function vkPhoneChoice() {
  let stored = null;
  try { stored = localStorage.getItem(vkPhoneChoiceKey); } catch (e) { /* storage refused */ }
  return stored === 'phone' || stored === 'screen' ? stored : null;
}

// Keep the user's choice: on a wide screen the face is asked for, on a narrow
// one the 80 x 25 view is; the other way round needs no choice.
function vkPhoneChoose(which) {
  const auto = vkPhoneNarrow.matches ? 'phone' : 'screen';
  try {
    if (which === auto) localStorage.removeItem(vkPhoneChoiceKey);
    else localStorage.setItem(vkPhoneChoiceKey, which);
  } catch (e) { /* storage refused: the choice holds for this visit */ }
  vkPhone.chosen = which === auto ? null : which;
  vkPhoneApply();
  if (!vkPhone.on) vkScreen.focus();
}

// Build the face once: at the start when it is shown, else in the task of the
// program's first frame, after it (a wide screen does not wait for a face it
// does not show). The screen keeps the focus it had as it moves into its box.
function vkPhoneMake() {
  if (vkPhoneParts.face) return;
  const focused = document.activeElement === vkScreen;
  vkPhoneBuild();
  if (focused) vkScreen.focus({ preventScroll: true });
  vkPhonePlace();
  if (vk.cells) vkPhoneFrame(vk.cells);
}

// Show the face or the 80 x 25 view, as chosen or by the screen's width.
function vkPhoneApply() {
  const choice = vkPhone.chosen !== undefined ? vkPhone.chosen : vkPhoneChoice();
  vkPhone.on = choice ? choice === 'phone' : vkPhoneNarrow.matches;
  if (vkPhone.on || vk.stats.frames) vkPhoneMake();
  document.body.classList.toggle('vk-phone', vkPhone.on);
  document.body.classList.toggle('vk-narrow', vkPhoneNarrow.matches);
  vkPhonePlace();
  vkFit();
}

// Put the 80 x 25 screen in the face while the calculator is away from its face,
// back in the page otherwise.
function vkPhonePlace() {
  const { slot, pan } = vkPhoneParts;
  if (!pan) return;
  const inFace = vkPhone.on && vkPhone.away;
  document.body.classList.toggle('vk-away', inFace);
  if (inFace && pan.parentElement !== slot) slot.append(pan);
  if (!inFace && pan.parentElement === slot) document.getElementById('vk-rotate').before(pan);
}

// ---- Keys ----------------------------------------------------------------------------------

// Raise or lower the shift layer.
function vkPhoneShiftLayer(up) {
  vkPhone.shifted = up;
  document.body.classList.toggle('vk-shifted', up);
  for (const b of vkPhoneParts.pad.querySelectorAll('button[aria-pressed]'))
    if (b.textContent === 'SHIFT') b.setAttribute('aria-pressed', String(up));
}

// Let go of the latched modifiers.
function vkPhoneUnlatch() {
  vkPhone.latched = 0;
  for (const b of vkPhoneParts.layer.querySelectorAll('button[aria-pressed]'))
    if (b.textContent !== 'SHIFT') b.setAttribute('aria-pressed', 'false');
}

// A tap on a key of the face.
function vkPhonePress(k, button) {
  if (k.shift) return vkPhoneShiftLayer(!vkPhone.shifted);
  if (k.latch) {
    vkPhone.latched ^= k.latch;
    button.setAttribute('aria-pressed', String(Boolean(vkPhone.latched & k.latch)));
    return;
  }
  if (k.typing) {
    vkPhoneShiftLayer(false);
    vkPhoneTyping(true);
    return;
  }
  if (vk.ended) return;
  const mods = (k.mods || 0) | vkPhone.latched;
  let value = k.key;
  if (value.length === 1 && (mods & vkModShift) && /[a-z]/.test(value)) value = value.toUpperCase();
  vkPhone.taps++;
  // A tap before the program waits for keys waits its turn with the page's keys.
  const code = value.length === 1 ? vkCodeOf(value) : value;
  if (vkEarly()) vkEarlyPush({ key: value, code, mods, pad: true });
  else vkSendPadKey(value, code, mods);
  vkPhoneUnlatch();
  if (!k.stay) vkPhoneShiftLayer(false);
}

// ---- Text from the phone's keyboard ---------------------------------------------------------

// Show the text field and give it the focus (the phone's keyboard comes up), or hide it.
function vkPhoneTyping(on) {
  vkPhone.typing = on;
  document.body.classList.toggle('vk-typing', on);
  const type = vkPhoneParts.type;
  if (on && document.activeElement !== type) type.focus({ preventScroll: true });
  if (!on && document.activeElement === type) type.blur();
}

// What is typed in the text field goes in as keys; the field itself stays empty.
function vkPhoneTypeEvents(type) {
  // A keyboard that sends key events (a hardware one) goes through the page's own handling.
  type.addEventListener('keydown', (e) => vkKeyDown(e));
  type.addEventListener('beforeinput', (e) => {
    if (vk.ended || !Module.calledRun) return;
    e.preventDefault();
    if (e.inputType === 'insertText' || e.inputType === 'insertReplacementText' ||
        e.inputType === 'insertFromPaste' || e.inputType === 'insertCompositionText') {
      const text = e.data !== null ? e.data : (e.dataTransfer ? e.dataTransfer.getData('text/plain') : '');
      vkPasteText(text);
    } else if (e.inputType === 'insertLineBreak' || e.inputType === 'insertParagraph') {
      vkSendPadKey('Enter', 'Enter', 0);
    } else if (e.inputType === 'deleteContentBackward') {
      vkSendPadKey('Backspace', 'Backspace', 0);
    } else if (e.inputType === 'deleteContentForward') {
      vkSendPadKey('Delete', 'Delete', 0);
    }
  });
  // Whatever a keyboard put in regardless (a composition it would not cancel) is taken away.
  type.addEventListener('input', () => { type.value = ''; });
  type.addEventListener('paste', (e) => {
    e.preventDefault();
    vkPasteText(e.clipboardData ? e.clipboardData.getData('text/plain') : '');
  });
}

// ---- Each frame ---------------------------------------------------------------------------

// The calculator's state as the exported call gives it: name to text.
function vkPhoneState() {
  const state = {};
  const text = UTF8ToString(Module._vornek_web_state());
  for (const line of text.split('\n')) {
    const tab = line.indexOf('\t');
    if (tab > 0) state[line.slice(0, tab)] = line.slice(tab + 1).trim();
  }
  return state;
}

// Bring the face up to date with the frame just drawn.
function vkPhoneFrame(cells) {
  if (!vkPhoneParts.face) return;
  const display = vkDisplayLine(cells);
  const error = vkErrorText(cells);
  const { row, col, visible } = vk.cursor;
  // The calculator takes text where its cursor is in the memo's text (the memo
  // and the headings share it).
  const typing = Boolean(visible) && vkLogical(cells, row, col) === vkAttrMemoText;
  const face = display !== null && !typing && !vkPhoneOverFace(cells);
  if (vkPhone.away !== !face) {
    vkPhone.away = !face;
    vkPhonePlace();
  }
  if (typing !== vkPhone.typing && vkPhone.on) vkPhoneTyping(typing);
  if (vkPhone.on && vkPhone.away && visible) vkPhoneFollow();
  const shown = error || (display !== null ? display : vkPhone.display);
  vkPhone.display = shown;
  vkPhoneParts.display.textContent = shown;
  vkPhoneParts.display.classList.toggle('vk-ph-error', Boolean(error));
  if (!Module._vornek_web_state) return;
  const state = vkPhoneState();
  for (const [name, cell] of Object.entries(vkPhoneParts.values)) cell.textContent = state[name] || '';
  vkPhoneParts.settings.textContent = [state.mode, state.decimals + ' dec', state.pmt_mode,
    state.adv !== '0' ? 'adv ' + state.adv : '', state.tape === 'on' ? 'tape' : ''].filter(Boolean).join(' \u00b7 ');
}

// Pan the screen shown in the face so that its cursor is in sight.
function vkPhoneFollow() {
  const slot = vkPhoneParts.slot;
  const x = vkCursor.offsetLeft, y = vkCursor.offsetTop;
  const margin = 24;
  if (x < slot.scrollLeft + margin || x > slot.scrollLeft + slot.clientWidth - margin)
    slot.scrollLeft = Math.max(0, x - slot.clientWidth / 2);
  if (y < slot.scrollTop + margin || y > slot.scrollTop + slot.clientHeight - margin)
    slot.scrollTop = Math.max(0, y - slot.clientHeight / 2);
}

// 1 when a window of an editor, a menu or the help lies over the calculator's face.
function vkPhoneOverFace(cells) {
  for (let r = 0; r < vkRows; r++)
    for (let c = 0; c < vkCols; c++) {
      const a = vkLogical(cells, r, c);
      if (a === vkAttrEditor || a === vkAttrMemoText || a === vkAttrMenu || a === vkAttrHelpText) return true;
    }
  return false;
}
const vkAttrHelpText = 20;

// The way to the face from the 80 x 25 view (a button of the page's bar from
// the start, so that the bar keeps its height when the face is built).
document.getElementById('vk-ph-to-phone').addEventListener('click', () => vkPhoneChoose('phone'));

vkPhone.chosen = undefined;
vkPhoneApply();
vkPhoneNarrow.addEventListener('change', vkPhoneApply);
vk.onFrame = vkPhoneFrame;
vk.onFirstFrame = vkPhoneMake;
// The program may have drawn its first frame before this script ran.
if (vk.stats.frames) vkPhoneMake();
// The page's load gives the 80 x 25 screen the focus; the face stays in sight.
window.addEventListener('load', () => {
  if (vkPhone.on) window.scrollTo(0, 0);
});
