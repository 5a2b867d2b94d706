// Keeps one build of the game for second and offline visits. Each build has its own cache, filled
// whole before the worker takes over; the old builds' caches go when it does. The page itself comes
// from the network whenever there is one, so a new build shows at once, and from the cache
// otherwise; the files it loads carry their build's hash, so a page never mixes with another
// build's module. Requests that are no plain GET of this site (the games service's sessions) pass
// by untouched.
'use strict';

var VERSION = '@VERSION@';
var CACHE = 'lanternfall-' + VERSION;
var FILES = @FILES@;

self.addEventListener('install', function (event) {
  event.waitUntil(caches.open(CACHE).then(function (cache) {
    // The browser's own cache already holds what the first visit loaded.
    return cache.addAll(FILES);
  }).then(function () {
    return self.skipWaiting();
  }));
});

self.addEventListener('activate', function (event) {
  event.waitUntil(caches.keys().then(function (names) {
    return Promise.all(names.filter(function (name) {
      return name.indexOf('lanternfall-') === 0 && name !== CACHE;
    }).map(function (name) {
      return caches.delete(name);
    }));
  }).then(function () {
    return self.clients.claim();
  }));
});

function fromCache(request) {
  return caches.open(CACHE).then(function (cache) {
    return cache.match(request, { ignoreVary: true });
  });
}

self.addEventListener('fetch', function (event) {
  var request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) {
    return;
  }
  if (request.mode === 'navigate') {
    event.respondWith(fetch(request).catch(function (error) {
      return caches.open(CACHE).then(function (cache) {
        return cache.match('./');
      }).then(function (page) {
        if (page) {
          return page;
        }
        throw error;
      });
    }));
    return;
  }
  event.respondWith(fromCache(request).then(function (hit) {
    return hit || fetch(request);
  }));
});
