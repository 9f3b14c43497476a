// The programs' first frames kept in their pages: each page carries the rows
// of its program's first frame (colour and monochrome) in a <template>, which
// the page's own inline script shows at once, before the program has run (and
// before the browser first lays the page out), where that frame is the one the
// program will draw. This script takes those frames from the programs
// themselves, in headless chromium with the kept frames turned off
// (?first=off), and writes them into web/index.html and web/vornek.html
// between their marker comments, with web/first_frame.js as their inline
// script and its hash in the page's security policy; or checks that the pages
// hold them. The rows are written
// from each span's class, aria-hidden and text (the text escaped as HTML
// text), never from the page's own markup.
//   node tests/web/first_frame.mjs [--write]   (or: scripts/web.sh first-frame)
//   VK_WEB_DIR: the web build (default build-web)
import { readFileSync, writeFileSync } from 'node:fs';
import { createHash } from 'node:crypto';
import { join, resolve, dirname } from 'node:path';
import { fileURLToPath } from 'node:url';
import { serve, launch } from './serve.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const repo = resolve(here, '../..');

// The command that writes the pages' first frames again.
export const firstFrameCommand = 'bash scripts/web.sh first-frame';

// Each kept frame: the page it is in, its template, and the address that shows it.
export const firstFrameCases = [
  { page: 'index.html', template: 'vk-first-colour', query: '' },
  { page: 'index.html', template: 'vk-first-mono', query: '?palette=mono' },
  { page: 'vornek.html', template: 'vk-first-colour', query: 'vornek.html' },
  { page: 'vornek.html', template: 'vk-first-mono', query: 'vornek.html?palette=mono' },
];

const markBegin = '<!-- The program\'s first frame, written by scripts/web.sh first-frame: -->';
const markEnd = '<!-- (end of the first frame) -->';

// Record, in a page about to load, the rows as the page shows them when its
// script has set up the screen (vkShownRows: the kept frame, or blank rows) and
// as the program's first draw leaves them (vkProgramRows), each row a list of
// [class, aria-hidden, text] runs, with the cursor; and, just before and after
// that draw, the screen's place and size and how many of its spans the draw
// replaced (vkBeforeDraw, vkAfterDraw).
export async function recordFrames(page) {
  await page.evaluateOnNewDocument(() => {
    const rows = () => vk.rows.map((row) => [...row.children].map((s) =>
      [s.className, s.getAttribute('aria-hidden'), s.textContent]));
    const spans = () => [...document.querySelectorAll('#vk-screen .vk-row > span')];
    const box = () => {
      const b = document.getElementById('vk-screen').getBoundingClientRect();
      return [b.x, b.y, b.width, b.height].join(' ');
    };
    let module;
    Object.defineProperty(window, 'Module', { configurable: true, get: () => module, set: (m) => {
      module = m;
      if (m.vkRecorded) return;
      m.vkRecorded = true;
      window.vkShownRows = { rows: rows(), snapshot: Boolean(vk.snapshot), loading: !document.getElementById('vk-loading').hidden,
        font: window.vkFirstShown ? vkFirstShown.font : null,
        nodes: [...document.getElementById('vk-screen').childNodes].map((n) => n.id || n.className || n.nodeName) };
      const draw = m.vkDraw;
      m.vkDraw = function (...args) {
        const first = !window.vkProgramRows;
        if (first) {
          for (const s of spans()) s.vkMarked = true;
          window.vkBeforeDraw = { box: box() };
        }
        draw.apply(this, args);
        if (first) {
          window.vkProgramRows = { rows: rows(), cursor: { ...vk.cursor } };
          window.vkAfterDraw = { box: box(), replaced: spans().filter((s) => !s.vkMarked).length };
        }
      };
    } });
  });
}

// The program's own first frame at base + query, with the kept frame turned off.
export async function programFrame(browser, base, query) {
  const context = await browser.createBrowserContext();
  try {
    const page = await context.newPage();
    await page.setViewport({ width: 1280, height: 800 });
    await recordFrames(page);
    await page.goto(base + query + (query.includes('?') ? '&' : '?') + 'first=off');
    await page.waitForFunction(() => window.vkProgramRows, { timeout: 20000 });
    return await page.evaluate(() => vkProgramRows);
  } finally {
    await context.close();
  }
}

// Text as HTML text, and as an attribute's value.
const escapeText = (s) => s.replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;');
const escapeAttr = (s) => escapeText(s).replace(/"/g, '&quot;');

// A frame's rows as the template's markup: one line a row.
export function frameMarkup(frame) {
  return frame.rows.map((row) => '<div class="vk-row">' + row.map(([cls, hidden, text]) =>
    `<span class="${escapeAttr(cls)}"${hidden === 'true' ? ' aria-hidden="true"' : ''}>${escapeText(text)}</span>`)
    .join('') + '</div>').join('\n');
}

// The policy's source for the page's inline script (the one <script> without
// attributes): its text's SHA-256.
export function inlineScriptSource(html) {
  const at = html.indexOf('<script>'), end = html.indexOf('</script>', at);
  if (at < 0 || end < 0) throw new Error('the page has no inline script');
  return `'sha256-${createHash('sha256').update(html.slice(at + '<script>'.length, end)).digest('base64')}'`;
}

// The page's text with its policy allowing its inline script, and no other.
export function withScriptHash(html) {
  const policy = /script-src 'self' 'wasm-unsafe-eval'( 'sha256-[A-Za-z0-9+/=]+')?/;
  if (!policy.test(html)) throw new Error('the page\'s policy has no script-src to add to');
  return html.replace(policy, `script-src 'self' 'wasm-unsafe-eval' ${inlineScriptSource(html)}`);
}

// The pages' one inline script, kept once in web/first_frame.js.
const firstScript = readFileSync(join(repo, 'web', 'first_frame.js'), 'utf8');

// A page's text with web/first_frame.js as its inline script.
export function withFirstScript(html) {
  const at = html.indexOf('<script>'), end = html.indexOf('</script>', at);
  if (at < 0 || end < 0) throw new Error('the page has no inline script');
  return html.slice(0, at + '<script>'.length) + '\n' + firstScript + html.slice(end);
}

// A page's text with its templates' frames put in between the markers.
function withFrames(html, frames) {
  const at = html.indexOf(markBegin), end = html.indexOf(markEnd);
  if (at < 0 || end < at) throw new Error('the page has no markers for its first frame');
  const templates = Object.entries(frames).map(([id, frame]) => {
    const [row, col, visible] = [frame.cursor.row, frame.cursor.col, frame.cursor.visible ? 1 : 0];
    return `<template id="${id}" data-cursor="${row} ${col} ${visible}">\n${frameMarkup(frame)}\n</template>`;
  });
  return html.slice(0, at + markBegin.length) + '\n' + templates.join('\n') + '\n' + html.slice(end);
}

// Take the programs' first frames from the web build, and write them into the
// pages or say which differ from the pages' own.
async function main() {
  const write = process.argv.includes('--write');
  const webDir = resolve(repo, process.env.VK_WEB_DIR || 'build-web');
  const server = await serve(webDir);
  const browser = await launch();
  try {
    const pages = {};
    for (const c of firstFrameCases) {
      (pages[c.page] ??= {})[c.template] = await programFrame(browser, server.url, c.query);
    }
    let stale = 0;
    for (const [name, frames] of Object.entries(pages)) {
      const path = join(repo, 'web', name);
      const html = readFileSync(path, 'utf8');
      const next = withScriptHash(withFirstScript(withFrames(html, frames)));
      if (next === html) {
        console.log(`web/${name}: its first frames are the programs'`);
      } else if (write) {
        writeFileSync(path, next);
        console.log(`web/${name}: its first frames written (build the web pages again to use them)`);
      } else {
        stale++;
        console.log(`web/${name}: its first frames (or its inline script's hash) are not the programs'; ${firstFrameCommand} writes them`);
      }
    }
    process.exitCode = stale ? 1 : 0;
  } finally {
    await browser.close();
    server.close();
  }
}

if (process.argv[1] && resolve(process.argv[1]) === fileURLToPath(import.meta.url)) await main();
