// The service worker of the tutorial and the calculator: it keeps the files of
// each page in a cache once that page has been opened, so that it works offline
// and can be installed as an app, without a second download. Nothing is fetched
// at install: once a page has shown its first frame it asks, at idle, for its
// own files, which come from the browser's HTTP cache where they are already;
// the other program is kept only when its own page is opened, so a visit of one
// page fetches nothing of the other. Each request goes to the network first (so
// an update shows at once when online) and is answered from the cache when the
// network fails; every answer from the network for a file of the pages
// refreshes the cache. The manifest is read only to install, online, and is not
// kept.
'use strict';

const vkCache = 'vornek-web-2';
const vkPages = {
  vktutor: ['index.html', 'page.js', 'page.css', 'icon.svg', 'vktutor.js', 'vktutor.wasm'],
  vornek: ['vornek.html', 'page.js', 'page.css', 'phone.js', 'phone.css', 'icon.svg', 'vornek.js', 'vornek.wasm'],
};
const vkKept = new Set([...vkPages.vktutor, ...vkPages.vornek]);

// The name a request is kept under: its file, the address's query left off; the
// site's root is the tutorial's page. Null for a file that is not kept.
function vkKeptName(url) {
  const u = new URL(url);
  if (u.origin !== location.origin) return null;
  const scope = new URL(self.registration.scope);
  if (!u.pathname.startsWith(scope.pathname)) return null;
  const name = u.pathname.slice(scope.pathname.length) || 'index.html';
  return vkKept.has(name) ? name : null;
}

// The cache is made, empty, before the worker is active, so that it is there as
// soon as a page sees the worker ready.
self.addEventListener('install', (e) => {
  e.waitUntil(caches.open(vkCache).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (e) => {
  e.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((n) => n !== vkCache).map((n) => caches.delete(n))))
    .then(() => self.clients.claim()));
});

// Keep the files not kept yet, one after the other, taken from the browser's
// HTTP cache where the page's load has just put them.
async function vkKeep(files) {
  const cache = await caches.open(vkCache);
  for (const name of files) {
    if (await cache.match(name)) continue;
    try {
      const response = await fetch(name, { cache: 'force-cache' });
      if (response.ok) await cache.put(name, response);
    } catch (e) { /* offline: kept when next loaded */ }
  }
}

// A page's first frame is up: keep its own files, and nothing of the other
// program, which is kept when its page is opened.
self.addEventListener('message', (e) => {
  const { page } = e.data || {};
  if (!vkPages[page]) return;
  e.waitUntil(vkKeep(vkPages[page]));
});

self.addEventListener('fetch', (e) => {
  const request = e.request;
  if (request.method !== 'GET') return;
  const name = vkKeptName(request.url);
  if (!name && new URL(request.url).origin !== location.origin) return;
  e.respondWith(fetch(request).then((response) => {
    if (response.ok && name) {
      const copy = response.clone();
      caches.open(vkCache).then((cache) => cache.put(name, copy));
    }
    return response;
  }).catch(() => (name ? caches.match(name) : Promise.resolve(null)).then((hit) => hit || Response.error())));
});
