// The game's service worker: after the first visit the game starts with no network. The
// build writes its version (a digest of the files) below, so a new build fills a cache of
// its own and the old one is dropped once the new one is in use.
const version = '@VERSION@';
const cacheName = 'farmsim-' + version;
const files = ['farmsim.html', 'farmsim.js', 'farmsim.wasm', 'farmsim.data', 'farmsim.webmanifest',
               'icon-192.png', 'icon-512.png', 'favicon.png'];

self.addEventListener('install', event => {
  event.waitUntil(caches.open(cacheName).then(cache => cache.addAll(files)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', event => {
  event.waitUntil(caches.keys()
    .then(names => Promise.all(names.filter(n => n.startsWith('farmsim-') && n !== cacheName).map(n => caches.delete(n))))
    .then(() => self.clients.claim()));
});

// The game's own files from the cache (whatever the address's query: "?autoplay"), the
// folder's address as the page; anything else from the network.
self.addEventListener('fetch', event => {
  const request = event.request;
  if (request.method !== 'GET') return;
  const url = new URL(request.url);
  if (url.origin !== self.location.origin) return;
  const scope = new URL(self.registration.scope);
  let name = url.pathname.slice(scope.pathname.length);
  if (name === '' || name === 'index.html') name = 'farmsim.html';
  if (!files.includes(name)) return;
  event.respondWith(caches.open(cacheName)
    .then(cache => cache.match(name))
    .then(hit => hit || fetch(request)));
});
