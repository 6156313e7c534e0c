// The service worker of one build: every file of the site is kept in a cache
// named after the build's version (made from the files' contents), so the
// game starts with no network, and a new build installs into a cache of its
// own, taking over only once no page of the old one is open: a page never
// mixes files of two builds. Old builds' caches are removed then.
'use strict';
const VERSION = '@VERSION@';
const CACHE = 'kidsort-' + VERSION;
const FILES = @FILES@;

// Whatever the page kept already (a first visit fetches the assets itself)
// is not fetched again.
self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => Promise.all(FILES.map((f) =>
    cache.match(f).then((hit) => hit || cache.add(new Request(f, { cache: 'reload' })))))));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys().then((keys) =>
    Promise.all(keys.filter((k) => k.startsWith('kidsort-') && k !== CACHE).map((k) => caches.delete(k))))
    .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  const req = event.request;
  if (req.method !== 'GET') return;
  const url = new URL(req.url);
  if (url.origin !== self.location.origin) return;
  // The page with any query string (the automation options) is the one page.
  event.respondWith(caches.open(CACHE).then((cache) =>
    cache.match(req, { ignoreSearch: url.pathname.endsWith('/') || url.pathname.endsWith('/index.html') })
      .then((hit) => hit || (url.pathname.endsWith('/') ? cache.match('index.html') : undefined))
      .then((hit) => hit || fetch(req))));
});
