// The page offline: on install, this service worker keeps the page's own
// files (and nothing else) in a cache named after their contents, and
// answers the page's requests from it. Each file is revalidated with the
// server (a copy the browser holds of the same version costs one small
// answer, an older one is fetched again). A new build of the page is a new
// name (web/stamp-service-worker.js writes both lines below), so the
// browser installs the new files and removes the old cache.
'use strict';
const kCache = 'drummap-page-unstamped';
const kFiles = [];

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(kCache)
    .then((cache) => cache.addAll(kFiles.map((file) => new Request(file, { cache: 'no-cache' }))))
    .then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((name) => name !== kCache).map((name) => caches.delete(name))))
    .then(() => self.clients.claim()));
});

// The page's own files from the cache (the page itself for "/"); anything
// else from the network, as it would be without this worker.
self.addEventListener('fetch', (event) => {
  const url = new URL(event.request.url);
  if (event.request.method !== 'GET' || url.origin !== self.location.origin) return;
  // Matched in this worker's cache only: one that a newer worker removed is
  // not made again, empty.
  event.respondWith(caches.match(event.request.mode === 'navigate' ? './' : event.request,
                                 { cacheName: kCache, ignoreSearch: true })
    .then((cached) => cached || fetch(event.request)));
});
