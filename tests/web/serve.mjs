// A static server for the web program's build directory on 127.0.0.1, on a port
// the system picks, and the headless browser the tests and the benchmark drive:
// the chromium found in VK_CHROMIUM or on PATH, kept off the network, with a
// fresh profile of its own.
import { createServer } from 'node:http';
import { readFile, mkdtemp, rm } from 'node:fs/promises';
import { existsSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, extname, normalize } from 'node:path';
import puppeteer from 'puppeteer-core';

const types = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.wasm': 'application/wasm',
  '.svg': 'image/svg+xml',
  '.webmanifest': 'application/manifest+json',
};

// Serve the files of dir; anything else, or outside it, is not found. Every
// answer carries the cache header given (by default none may be kept); stats
// counts the bytes of the files served, in all and by file.
export async function serve(dir, cacheControl = 'no-store') {
  const stats = { bytes: 0, files: {} };
  const server = createServer(async (req, res) => {
    const path = normalize(decodeURIComponent(new URL(req.url, 'http://x').pathname));
    const name = path === '/' ? '/index.html' : path;
    const type = types[extname(name)];
    if (!type || name.includes('..')) {
      res.writeHead(404).end();
      return;
    }
    try {
      const body = await readFile(join(dir, name));
      stats.bytes += body.length;
      stats.files[name] = (stats.files[name] || 0) + body.length;
      res.writeHead(200, { 'Content-Type': type, 'Cache-Control': cacheControl }).end(body);
    } catch {
      res.writeHead(404).end();
    }
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  // Closing ends the connections kept alive too, so that nothing answers after it.
  const close = () => {
    server.close();
    server.closeAllConnections();
  };
  return { url: `http://127.0.0.1:${server.address().port}/`, close, stats };
}

// The chromium to drive: VK_CHROMIUM, else the first of the usual names on PATH.
export function chromiumPath() {
  if (process.env.VK_CHROMIUM) return process.env.VK_CHROMIUM;
  for (const dir of (process.env.PATH || '').split(':'))
    for (const name of ['chromium', 'chromium-browser', 'google-chrome'])
      if (dir && existsSync(join(dir, name))) return join(dir, name);
  throw new Error('no chromium on PATH (set VK_CHROMIUM)');
}

// Start headless chromium with a new empty profile, off the network; as root
// only, without its sandbox, which will not start as root.
export async function launch() {
  const profile = await mkdtemp(join(tmpdir(), 'vk-chromium-'));
  const args = [
    '--headless=new', '--disable-gpu', '--disable-quic', '--no-first-run',
    '--disable-background-networking', '--disable-component-update', '--disable-sync',
    '--disable-default-apps', '--disable-extensions', '--mute-audio',
    `--user-data-dir=${profile}`,
  ];
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({
    executablePath: chromiumPath(), headless: true, args, userDataDir: profile,
  });
  const close = browser.close.bind(browser);
  browser.close = async () => {
    await close();
    await rm(profile, { recursive: true, force: true });
  };
  return browser;
}
