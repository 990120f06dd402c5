// Keeps the site's files for use without a connection: all of them are
// stored when the worker installs, taken from the browser's cache where the
// page has just loaded them (no second download), and every request is
// answered from the store first; the page is stored once, under its folder
// ("./"), and ".../index.html" is answered with it. A new build has a new
// store name; the old store goes when the new worker takes over.
// The teacher's page and its tpm-calc module are not stored at install: only
// once that page has been used (it sends "keep-teacher-files"), or when they
// pass through this worker.
const STORE = "tpm-/*VERSION*/";
const FILES = /*FILES*/;
const TEACHER_FILES = /*TEACHER_FILES*/;

function keepTeacherFiles() {
  const requests = TEACHER_FILES.map((file) => new Request(file, { cache: "force-cache" }));
  return caches.open(STORE).then((store) => store.addAll(requests));
}

self.addEventListener("message", (event) => {
  if (event.data === "keep-teacher-files") event.waitUntil(keepTeacherFiles().catch(() => {}));
});

function isTeacherFile(url) {
  return TEACHER_FILES.some((file) => new URL(file, self.registration.scope).pathname === url.pathname);
}

self.addEventListener("install", (event) => {
  const requests = FILES.map((file) => new Request(file, { cache: "force-cache" }));
  event.waitUntil(caches.open(STORE).then((store) => store.addAll(requests)).then(() => self.skipWaiting()));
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
      .then((store) => {
        const url = new URL(event.request.url);
        const page = url.pathname.endsWith("/index.html") ? new URL(".", url).href : event.request;
        return store.match(page, { ignoreSearch: true });
      })
      .then((stored) => stored || fetch(event.request).then((response) => {
        const url = new URL(event.request.url);
        if (response.ok && isTeacherFile(url)) {
          const copy = response.clone();
          caches.open(STORE).then((store) => store.put(new URL(url.pathname, url).href, copy));
        }
        return response;
      })),
  );
});
