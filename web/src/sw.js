// Keeps the site's files for use without a connection: all of them are
// stored when the worker installs, and every request is answered from the
// store first. A new build has a new store name; the old store goes when the
// new worker takes over.
const STORE = "tpm-/*VERSION*/";
const FILES = /*FILES*/;

self.addEventListener("install", (event) => {
  event.waitUntil(caches.open(STORE).then((store) => store.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener("activate", (event) => {
  event.waitUntil(
    caches.keys()
      .then((names) => Promise.all(names.filter((name) => name !== STORE).map((name) => caches.delete(name))))
      .then(() => self.clients.claim()),
  );
});

self.addEventListener("fetch", (event) => {
  if (event.request.method !== "GET") return;
  event.respondWith(
    caches.open(STORE)
      .then((store) => store.match(event.request, { ignoreSearch: true }))
      .then((stored) => stored || fetch(event.request)),
  );
});
