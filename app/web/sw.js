'use strict';
// The game kept on the phone: every file of one build in a cache named after
// the build, so the game starts without a network and a repeat visit
// downloads nothing. The build system writes the list below, with each
// file's SHA-256; any change makes a new build and so a new worker.
//
// A new build installs beside the running one: its files are fetched as the
// server has them now (a copy in the HTTP cache only once the server says
// it is current, so the first visit's downloads are not made twice where the
// server can tell) and each must match its hash, or the install fails whole
// and the old build stays (a server half-way through an update never leaves
// a mix). It waits until no page runs the old build (the next start, never
// in the middle of a level), then takes over and deletes the old cache.

const BUILD = '@PLENARA_BUILD@';
const FILES = @PLENARA_FILES@;
const CACHE = `plenara-${BUILD}`;
const PREFIX = 'plenara-';

const hex = (buffer) => Array.from(new Uint8Array(buffer), (b) => b.toString(16).padStart(2, '0')).join('');

async function precache() {
  const cache = await caches.open(CACHE);
  try {
    for (const file of FILES) {
      const response = await fetch(new Request(file.url, { cache: 'no-cache' }));
      if (!response.ok) throw new Error(`${file.url}: ${response.status}`);
      const digest = hex(await crypto.subtle.digest('SHA-256', await response.clone().arrayBuffer()));
      if (digest !== file.sha256) throw new Error(`${file.url} is not the file of build ${BUILD}`);
      await cache.put(file.url, response);
    }
  } catch (error) {
    await caches.delete(CACHE);
    throw error;
  }
}

async function dropOtherBuilds() {
  for (const name of await caches.keys()) {
    if (name.startsWith(PREFIX) && name !== CACHE) await caches.delete(name);
  }
  await self.clients.claim();
}

// The build's file a request asks for, relative to the worker's folder, or
// null; a page load at any address of the folder ("./?scene=5"), and the
// folder itself fetched by a script, is the page.
function fileOf(request) {
  const url = new URL(request.url);
  const scope = new URL(self.registration.scope);
  if (url.origin !== scope.origin || !url.pathname.startsWith(scope.pathname)) return null;
  const path = url.pathname.slice(scope.pathname.length);
  if (request.mode === 'navigate' || path === '') return 'index.html';
  return FILES.some((file) => file.url === path) ? path : null;
}

async function fromCache(request, file) {
  const cache = await caches.open(CACHE);
  return (await cache.match(file)) || fetch(request);
}

self.addEventListener('install', (event) => event.waitUntil(precache()));
self.addEventListener('activate', (event) => event.waitUntil(dropOtherBuilds()));
self.addEventListener('fetch', (event) => {
  if (event.request.method !== 'GET') return;
  const file = fileOf(event.request);
  if (file) event.respondWith(fromCache(event.request, file));
});
