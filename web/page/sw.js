// Keeps the game on the device so that it plays offline after the first visit. The page, the
// program and the pack index come from the network when it answers (so a new build is seen at
// once) and from the cache when it does not; a pack is fetched under its build's name (?b=...) and
// never changes under it, so a kept one is used without asking. The worker keeps the page and the
// program when it installs; the packs are kept as they are fetched (by the page itself on the first
// visit, before the worker is in charge), a realm's when a level of that realm first opens.
'use strict';

var CACHE = 'orbela-play';
var SHELL = [
  './', 'index.html', 'page.js', 'page.css', 'manifest.webmanifest',
  'icons/icon-192.png', 'icons/icon-512.png', 'icons/icon.svg',
  'orbela.js', 'orbela.wasm', 'packs/index.json',
];
var NETWORK_PATIENCE_MS = 6000;

function put(cache, key, response) {
  if (response && response.status === 200 && response.type === 'basic') return cache.put(key, response);
}

self.addEventListener('install', function (event) {
  event.waitUntil(caches.open(CACHE).then(function (cache) {
    return Promise.all(SHELL.map(function (url) {
      return fetch(url, { cache: 'no-cache' }).then(function (r) {
        if (!r.ok) throw new Error(url + ': HTTP ' + r.status);
        return cache.put(url, r);
      });
    }));
  }).then(function () {
    return self.skipWaiting();
  }));
});

self.addEventListener('activate', function (event) {
  event.waitUntil(caches.keys().then(function (names) {
    return Promise.all(names.filter(function (n) {
      return n !== CACHE && /^orbela-/.test(n);
    }).map(function (n) {
      return caches.delete(n);
    }));
  }).then(function () {
    return self.clients.claim();
  }));
});

// The page names the build it runs: packs of other builds are dropped.
self.addEventListener('message', function (event) {
  var data = event.data || {};
  if (data.type !== 'build' || !data.build) return;
  event.waitUntil(caches.open(CACHE).then(function (cache) {
    return cache.keys().then(function (requests) {
      return Promise.all(requests.filter(function (req) {
        var b = new URL(req.url).searchParams.get('b');
        return b !== null && b !== data.build;
      }).map(function (req) {
        return cache.delete(req);
      }));
    });
  }));
});

function cacheFirst(request) {
  return caches.open(CACHE).then(function (cache) {
    return cache.match(request).then(function (hit) {
      if (hit) return hit;
      return fetch(request).then(function (r) {
        var kept = put(cache, request, r.clone());
        return Promise.resolve(kept).then(function () {
          return r;
        });
      });
    });
  });
}

function networkFirst(request, key, ignoreSearch) {
  return caches.open(CACHE).then(function (cache) {
    var fromNetwork = fetch(request).then(function (r) {
      if (r.status === 200) put(cache, key, r.clone());
      return r;
    });
    var fromCache = function () {
      return cache.match(key, { ignoreSearch: ignoreSearch });
    };
    // A network that never answers must not hold the page: after a while the kept copy serves.
    var patience = new Promise(function (resolve) {
      setTimeout(resolve, NETWORK_PATIENCE_MS, null);
    }).then(function () {
      return fromCache();
    });
    var raced = Promise.race([fromNetwork, patience.then(function (hit) {
      return hit || fromNetwork;
    })]);
    return raced.catch(function (e) {
      return fromCache().then(function (hit) {
        if (hit) return hit;
        throw e;
      });
    });
  });
}

self.addEventListener('fetch', function (event) {
  var request = event.request;
  if (request.method !== 'GET' || request.headers.has('range')) return;
  var url = new URL(request.url);
  if (url.origin !== self.location.origin) return;
  if (url.searchParams.has('b')) return event.respondWith(cacheFirst(request));
  if (request.mode === 'navigate') {
    // index.html?level=1001 and the bare folder are the same page.
    var page = new URL(url.pathname.replace(/\/$/, '/index.html'), url.origin).href;
    return event.respondWith(networkFirst(request, page, true));
  }
  event.respondWith(networkFirst(request, request, false));
});
