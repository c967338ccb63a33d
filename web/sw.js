// SPDX-License-Identifier: GPL-3.0-or-later
// The page offline: its files are kept in a cache named after the build (a
// hash of the built files, put in by build.mjs) and served from it, all of
// one build together, so that a page is never served with another build's
// core. A new build installs beside the old one and takes over when the
// page's tabs are closed, or when the user asks for it.
const VERSION = "@VERSION@";
const FILES = "@FILES@";
const CACHE = `veltrano-${VERSION}`;

self.addEventListener("install", (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES)));
});

self.addEventListener("activate", (event) => {
  event.waitUntil(
    caches
      .keys()
      .then((names) => Promise.all(names.filter((name) => name.startsWith("veltrano-") && name !== CACHE).map((name) => caches.delete(name))))
      .then(() => self.clients.claim()),
  );
});

self.addEventListener("message", (event) => {
  if (event.data === "update") self.skipWaiting();
});

self.addEventListener("fetch", (event) => {
  if (event.request.method !== "GET") return;
  event.respondWith(
    caches
      .open(CACHE)
      .then((cache) => cache.match(event.request, { ignoreSearch: true }))
      .then((response) => response || fetch(event.request)),
  );
});
