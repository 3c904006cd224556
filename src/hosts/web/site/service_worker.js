// The page's service worker: it keeps every file of one build of the site in a cache named after
// that build's content, and answers the page from there, so that the page starts and plays
// without the network after its first visit. A new build comes with a new cache name (the build
// writes it in below), so the browser installs it as a new worker: it fills its own cache while
// the old build still serves, takes over when the page tells it to (page.js, once no game runs),
// and then removes every other build's cache. A page is served by one build only, never by two.
'use strict';

const CACHE = '@PLIM_CACHE@';
const FILES = [@PLIM_FILES@];

self.addEventListener('install', function (event) {
  event.waitUntil(caches.open(CACHE).then(function (cache) {
    return cache.addAll(['./'].concat(FILES));
  }));
});

self.addEventListener('message', function (event) {
  if (event.data && event.data.kind === 'take-over') {
    self.skipWaiting();
  }
});

self.addEventListener('activate', function (event) {
  event.waitUntil(caches.keys().then(function (names) {
    return Promise.all(names.filter(function (name) {
      return name.startsWith('plim-') && name !== CACHE;
    }).map(function (name) {
      return caches.delete(name);
    }));
  }).then(function () {
    return self.clients.claim();
  }));
});

// The site's files from this build's cache (the page's address with its parameters is the page);
// anything else, such as a recording that the address names, from the network. The server's API
// (api/ beside the page: the day's boards) is always the network's, never kept.
self.addEventListener('fetch', function (event) {
  const request = event.request;
  const url = new URL(request.url);
  if (request.method !== 'GET' || url.origin !== self.location.origin ||
      url.pathname.startsWith(new URL('api/', self.registration.scope).pathname)) {
    return;
  }
  event.respondWith(caches.open(CACHE).then(function (cache) {
    return cache.match(request, { ignoreSearch: true });
  }).then(function (kept) {
    return kept || fetch(request);
  }));
});
