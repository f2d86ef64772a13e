// Keeps the game in the browser's cache so a later visit starts at once and plays offline. One
// cache per build: the build fills in its version below, so a new build installs as a new worker
// that fetches every file again, and the old cache goes once it takes over. The level-sharing
// requests (paths ending in .json) and anything else are left to the network.
"use strict";

const VERSION = "@UPBOUNCE_VERSION@";
const CACHE = "upbounce-" + VERSION;
const FILES = ["./", "index.html", "upbounce.js", "upbounce.wasm", "upbounce.data", "manifest.webmanifest",
               "icon-192.png", "icon-512.png", "favicon.png"];
const scope = new URL(self.registration.scope);
const kept = new Set(FILES.map((name) => new URL(name, scope).pathname));

self.addEventListener("install", (event) => {
  // cache: "no-cache" revalidates with the server, so no older copy in the HTTP cache is taken.
  event.waitUntil(caches.open(CACHE)
                    .then((cache) => cache.addAll(FILES.map((name) => new Request(name, {cache: "no-cache"}))))
                    .then(() => self.skipWaiting()));
});

self.addEventListener("activate", (event) => {
  event.waitUntil(caches.keys()
                    .then((names) => Promise.all(names.filter((name) => name.startsWith("upbounce-") && name !== CACHE)
                                                   .map((name) => caches.delete(name))))
                    .then(() => self.clients.claim()));
});

self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET") return;
  const url = new URL(request.url);
  if (url.origin !== scope.origin || !kept.has(url.pathname)) return;
  // The page's address may carry switches (?ads=offline): the cached page is the same page.
  event.respondWith(caches.open(CACHE).then((cache) => cache.match(url.pathname, {ignoreSearch: true}).then(
    (hit) => hit || fetch(request))));
});
