// The program's first frame from its copy in the page (the templates just
// above the script in index.html and vornek.html, where tests/web/first_frame.mjs
// writes this file's text, the page's one inline script), shown before the
// browser first lays the page out, where it is the frame the program will draw;
// page.js takes the rows up. Not with ?first=off, the way the copy is taken; nor for the
// tutorial with an argument; nor for the calculator with a kept state, with a
// storage that refuses, or where its phone face is shown (the keys and the
// width as page.js reads them). The page's policy allows this script by its
// hash, which scripts/web.sh first-frame writes.
'use strict';
(() => {
  const params = new URLSearchParams(location.search);
  const calculator = document.body.dataset.program === 'vornek';
  if (params.get('first') === 'off' || (!calculator && params.get('arg') !== null)) return;
  if (calculator) {
    try {
      if (localStorage.getItem('vornek.state') !== null) return;
      const face = localStorage.getItem('vornek.face');
      const narrow = matchMedia('(max-width: 599.98px), (max-height: 499.98px) and (max-width: 959.98px) and (pointer: coarse)');
      if (face === 'phone' || (face !== 'screen' && narrow.matches)) return;
    } catch (e) {
      return;
    }
  }
  const template = document.getElementById(params.get('palette') === 'mono' ? 'vk-first-mono' : 'vk-first-colour');
  const rows = template ? [...document.importNode(template.content, true).children] : [];
  if (rows.length !== 25) return;
  const screen = document.getElementById('vk-screen');
  const cursor = document.getElementById('vk-cursor');
  for (const row of rows) screen.insertBefore(row, cursor);
  const at = performance.now();
  // The loading line stays until the program's own frame, below the screen meanwhile.
  screen.after(document.getElementById('vk-loading'));
  // The screen fitted to the window as page.js's vkMeasure and vkFit fit it
  // (the tests check that the two agree), so that the copy is first shown at
  // its size.
  const probe = document.createElement('span');
  probe.style.cssText = 'position:absolute;visibility:hidden;font-size:100px;white-space:pre';
  probe.textContent = '\u2550'.repeat(80);
  screen.appendChild(probe);
  const cell = probe.getBoundingClientRect().width / 80 / 100 || 0.6;
  probe.remove();
  const width = document.documentElement.clientWidth - 24;
  const height = window.innerHeight - document.getElementById('vk-bar').getBoundingClientRect().height - 40;
  const size = width < 600 ? width / (80 * cell) : Math.min(width / (80 * cell), height / (25 * 1.2));
  const font = Math.max(3, Math.floor(size * 4) / 4) + 'px';
  screen.style.setProperty('--vk-font', font);
  window.vkFirstShown = { rows, at, cursor: template.dataset.cursor, cell, font };
})();
