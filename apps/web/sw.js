// The service worker: keeps every file of the page so the game starts and plays with
// the network off. make_page.mjs fills in the version (a hash of the files' contents)
// and the list of files; a new build is a new version, whose cache replaces the old
// one once no page of the old version is open (so one page never mixes two builds).
"use strict";
const VERSION = "@VERSION@";
const FILES = @FILES@;
const CACHE = "tessary-" + VERSION;

self.addEventListener("install", (event) => {
  // Checked with the server ("no-cache"), so a copy the page just loaded costs only a
  // "not modified" answer and a stale one is never taken.
  event.waitUntil(caches.open(CACHE).then((cache) =>
    cache.addAll(FILES.map((file) => new Request(file, {cache: "no-cache"})))));
});

self.addEventListener("activate", (event) => {
  event.waitUntil(caches.keys().then((names) => Promise.all(
    names.filter((name) => name.startsWith("tessary-") && name !== CACHE).map((name) => caches.delete(name)))));
});

self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET" || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith((async () => {
    const cache = await caches.open(CACHE);
    // The page's own address, with or without settings in its query, is index.html.
    const hit = await cache.match(request, {ignoreSearch: true}) ||
        (request.mode === "navigate" ? await cache.match("./") : undefined);
    return hit || fetch(request);
  })());
});
