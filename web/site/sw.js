// The service worker: keeps every file of the page in a cache named after
// this build, so that after the first visit the page opens and differentiates
// without a network. The build fills in the version and the file list, which
// holds KaTeX's script, style sheet and fonts and leaves out GiNaC's module
// and 练习's script: those are kept once a tab has fetched them.
const kCache = 'quorvel-@VERSION@';
const kFiles = @FILES@;

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(kCache).then((cache) => cache.addAll(kFiles)));
  self.skipWaiting();
});

// Caches of earlier builds are removed once this one has taken over.
self.addEventListener('activate', (event) => {
  event.waitUntil(
    caches
      .keys()
      .then((names) => Promise.all(names.filter((n) => n !== kCache).map((n) => caches.delete(n))))
      .then(() => self.clients.claim()),
  );
});

async function fetchAndKeep(request) {
  const response = await fetch(request);
  if (response.ok && new URL(request.url).origin === self.location.origin) {
    const copy = response.clone();
    caches.open(kCache).then((cache) => cache.put(request, copy));
  }
  return response;
}

self.addEventListener('fetch', (event) => {
  if (event.request.method !== 'GET') return;
  event.respondWith(
    caches
      .match(event.request, { ignoreSearch: true })
      .then((cached) => cached ?? fetchAndKeep(event.request)),
  );
});
