// Offline play: the build is cached on the first visit and served from the cache afterwards,
// refreshed from the network whenever it answers.
'use strict';
const kCache = 'gulpwood-v1';
const kFiles = ['./', 'index.html', 'page.js', 'gulpwood.js', 'gulpwood.wasm', 'gulpwood.data',
                'manifest.webmanifest', 'icon.svg'];

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(kCache).then((cache) => cache.addAll(kFiles)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((keys) => Promise.all(keys.filter((k) => k !== kCache).map((k) => caches.delete(k))))
    .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  if (event.request.method !== 'GET') return;
  const url = new URL(event.request.url);
  const key = url.origin + url.pathname;  // the game's arguments do not change its files
  event.respondWith(fetch(event.request).then((response) => {
    if (response.ok) { const copy = response.clone(); caches.open(kCache).then((c) => c.put(key, copy)); }
    return response;
  }).catch(() => caches.match(key).then((hit) => hit || caches.match('index.html'))));
});
