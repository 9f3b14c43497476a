// The service worker of the tutorial and the calculator: it keeps every file of
// both pages in a cache once they are first loaded, so that both work offline
// and can be installed as an app. Each request goes to the network first (so an
// update shows at once when online) and is answered from the cache when the
// network fails; every answer from the network refreshes the cache.
'use strict';

const vkCache = 'vornek-web-1';
const vkFiles = [
  './', 'index.html', 'vornek.html', 'page.js', 'page.css', 'manifest.webmanifest', 'icon.svg',
  'vktutor.js', 'vktutor.wasm', 'vornek.js', 'vornek.wasm',
];

self.addEventListener('install', (e) => {
  e.waitUntil(caches.open(vkCache).then((cache) => cache.addAll(vkFiles)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (e) => {
  e.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((n) => n !== vkCache).map((n) => caches.delete(n))))
    .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (e) => {
  const request = e.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== location.origin) return;
  e.respondWith(fetch(request).then((response) => {
    if (response.ok) {
      const copy = response.clone();
      caches.open(vkCache).then((cache) => cache.put(request, copy));
    }
    return response;
  }).catch(() => caches.match(request, { ignoreSearch: true }).then((hit) => hit || Response.error())));
});
