// The browser build as an app the phone keeps, in headless Chromium as a
// 390x844 phone at 3 pixels a point: the web app manifest and its icons,
// the service worker's offline copy (a reload with the network cut still
// plays), a new build taking over at the next start without a request of
// one build mixing with the other, and the download's size and start times.
//
//   node tests/web/app-test.mjs [--dir build-web]
//
// The build is copied to a folder of its own, served from there, so a second
// build can be laid over it. Figures are printed as "figure:" lines.

import { execFileSync } from 'node:child_process';
import crypto from 'node:crypto';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

import { chromium } from 'playwright-core';

import { start } from '../../scripts/serve-web.mjs';
import { atRest, checks, CHROMIUM_FLAGS, findChromium, openGame, PHONE, state, swipe, waitFor } from './page.mjs';
import { decodePng } from './png.mjs';

const HERE = path.dirname(fileURLToPath(import.meta.url));
const ROOT = path.resolve(HERE, '../..');
const LEVEL = 5;
// What a phone downloads on the first visit, gzip, at most.
const DOWNLOAD_BUDGET = 400 * 1024;
const BUILD_FILE = /\/(index\.html|plenara\.(js|wasm|data)|manifest\.webmanifest|icons\/[\w-]+\.png)$/;

const { check, finish, brokeOff, watch } = checks('app test');

const sha256 = (bytes) => crypto.createHash('sha256').update(bytes).digest('hex');
const hexColour = (rgb) => '#' + rgb.map((v) => Math.round(v * 255).toString(16).padStart(2, '0')).join('');

// The build's files and the SHA-256 of each, as its sw.js lists them.
function buildOf(dir) {
  const text = fs.readFileSync(path.join(dir, 'sw.js'), 'utf8');
  const build = /const BUILD = '([0-9a-f]+)'/.exec(text)[1];
  const files = new Map([...text.matchAll(/url: '([^']+)', sha256: '([0-9a-f]{64})'/g)].map((m) => [m[1], m[2]]));
  return { build, files };
}

function copyBuild(from, to) {
  fs.rmSync(to, { recursive: true, force: true });
  fs.cpSync(from, to, { recursive: true });
}

// A second build: the same one with its page changed, and its service worker
// written again by the build's own step.
function secondBuild(from, to) {
  copyBuild(from, to);
  fs.appendFileSync(path.join(to, 'index.html'), '<!-- the next build -->\n');
  execFileSync('cmake', [`-DDIR=${to}`, `-DTEMPLATE=${path.join(ROOT, 'app/web/sw.js')}`, '-P',
    path.join(ROOT, 'cmake/WebOffline.cmake')], { stdio: 'ignore' });
}

// Every build file a page got, with where it came from and its bytes' hash.
function recordResponses(page) {
  const got = [];
  page.on('response', async (response) => {
    const { pathname } = new URL(response.url());
    const file = pathname === '/' ? '/index.html' : pathname;
    if (!BUILD_FILE.test(file) || response.status() !== 200) return;
    try {
      got.push({ file: file.slice(1), sha256: sha256(await response.body()), fromWorker: response.fromServiceWorker() });
    } catch {
      // a response the page dropped (a reload under way) has no body to read
    }
  });
  return got;
}

// The caches the page's origin holds, once the worker is in charge of the page.
async function controlled(page) {
  await page.waitForFunction(() => navigator.serviceWorker.controller !== null, null, { timeout: 20000 });
  return page.evaluate(() => caches.keys());
}

// The map once its sky has faded in: the same colours twice, a while apart.
async function skySettled(page) {
  let last = '';
  return waitFor(page, (s) => {
    const now = JSON.stringify(s.sky);
    const settled = s.scene === 0 && now === last;
    last = now;
    return settled;
  }, 'the map\'s sky to settle', 15000);
}

async function checkManifest(page, url) {
  const href = await page.evaluate(() => document.querySelector('link[rel=manifest]').href);
  const response = await page.request.get(href);
  check('the manifest is served as a manifest', response.ok() &&
    response.headers()['content-type'].startsWith('application/manifest+json'), response.headers()['content-type']);
  const manifest = await response.json();
  check('the manifest names the game, opens it standalone and upright', manifest.name === 'Plenara' &&
    manifest.short_name === 'Plenara' && manifest.display === 'standalone' && manifest.orientation === 'portrait' &&
    new URL(manifest.start_url, href).href === url, JSON.stringify([manifest.name, manifest.display, manifest.start_url]));
  const map = await skySettled(page);
  const sky = hexColour(map.sky.top);
  check('the manifest\'s colours are the map\'s sky', manifest.background_color === sky && manifest.theme_color === sky,
    `${manifest.background_color}, ${manifest.theme_color} vs ${sky}`);

  const icons = [...manifest.icons];
  const apple = await page.evaluate(() => document.querySelector('link[rel=apple-touch-icon]').href);
  icons.push({ src: apple, sizes: '180x180', purpose: 'any' });
  for (const icon of icons) {
    const got = await page.request.get(new URL(icon.src, href).href);
    let image = null;
    try {
      image = got.ok() ? decodePng(Buffer.from(await got.body())) : null;
    } catch {
      // not a PNG this reader knows
    }
    const [w, h] = icon.sizes.split('x').map(Number);
    check(`the icon ${icon.src.split('/').pop()} decodes at its stated ${icon.sizes}`,
      image !== null && image.width === w && image.height === h, image ? `${image.width}x${image.height}` : 'no PNG');
    if (image && icon.purpose === 'maskable') checkMaskable(image, map.sky);
  }
  const purposes = manifest.icons.map((i) => `${i.sizes} ${i.purpose}`);
  check('the manifest has 192 and 512 icons and a maskable one', purposes.includes('192x192 any') &&
    purposes.includes('512x512 any') && purposes.some((p) => p.endsWith('maskable')), purposes.join(', '));
}

// A launcher may cut a maskable icon down to the circle four fifths across:
// outside it there is only sky, so the creature is never clipped.
function checkMaskable(image, sky) {
  const c = image.width / 2;
  let creature = 0;
  let outside = 0;
  for (let y = 0; y < image.height; y += 2) {
    for (let x = 0; x < image.width; x += 2) {
      const [r, g, b] = image.at(x, y);
      const bright = r + g + b > 400;
      if (bright) ++creature;
      if (bright && Math.hypot(x - c, y - c) > 0.4 * image.width) ++outside;
    }
  }
  check('the maskable icon keeps the creature inside its safe circle', creature > 1000 && outside === 0,
    `${creature} creature samples, ${outside} outside; sky ${hexColour(sky.top)}`);
}

// On the map the screen stays on after a touch: the page asks for a wake lock
// (which headless Chromium may refuse; the figure says which).
async function checkScreenKeptOn(page) {
  await page.touchscreen.tap(195, 60);
  const s = await waitFor(page, (x) => x.loop.keepAwake, 'the screen kept on');
  const lock = await page.evaluate(() => window.Module.plenaraWakeLock || null);
  check('after a touch the page asks to keep the screen on', s.loop.keepAwake && lock !== null, JSON.stringify(lock));
  console.log(`figure: screen wake lock ${lock && lock.sentinel ? 'held' : `not granted (${lock ? lock.refused : 'none'})`}`);
}

async function main() {
  const args = process.argv.slice(2);
  const from = path.resolve(args[0] === '--dir' ? args[1] : path.join(ROOT, 'build-web'));
  const executablePath = findChromium();
  if (!executablePath) throw new Error('no chromium on PATH (scripts/install-deps.sh installs it)');
  const work = fs.mkdtempSync(path.join(os.tmpdir(), 'plenara-app-'));
  const live = path.join(work, 'live');
  copyBuild(from, live);
  const first = buildOf(live);

  // Every request the server answers, by path, and the bytes it sent.
  const served = [];
  const { server, url } = await start({ dir: live, onSent: (name, bytes) => served.push({ name: name.split('?')[0], bytes }) });
  const browser = await chromium.launch({ executablePath, headless: true, args: CHROMIUM_FLAGS });
  try {
    const context = await browser.newContext(PHONE);
    const errors = watch(context);

    // A player who has played before: the map opens without the intro.
    await context.addInitScript(() => {
      if (location.protocol !== 'http:') return;  // a blank page has no storage
      if (!localStorage.getItem('plenara.preferences')) localStorage.setItem('plenara.preferences', '{"LEVEL_COMPLETED": 1}');
    });
    // The first visit: all from the network.
    let page = await context.newPage();
    const firstGot = recordResponses(page);
    const firstFrame = await openGame(page, url);
    console.log(`figure: first visit, navigation to first drawn frame ${firstFrame.toFixed(0)} ms`);
    let total = 0;
    for (const name of ['/', '/plenara.js', '/plenara.wasm', '/plenara.data']) {
      const sent = served.find((s) => s.name === name);
      if (sent) total += sent.bytes;
      console.log(`figure: download ${name === '/' ? '/index.html' : name} ${sent ? (sent.bytes / 1024).toFixed(1) : '?'} KiB gzip`);
    }
    console.log(`figure: download, the page and its code and data, ${(total / 1024).toFixed(1)} KiB gzip`);
    check(`the first visit downloads at most ${DOWNLOAD_BUDGET / 1024} KiB`, total > 0 && total <= DOWNLOAD_BUDGET,
      `${(total / 1024).toFixed(1)} KiB gzip`);
    await checkManifest(page, url);
    await checkScreenKeptOn(page);

    // The worker installs the whole build into the build's own cache.
    const keys = await controlled(page);
    check('the service worker keeps the build in its own cache', keys.length === 1 && keys[0] === `plenara-${first.build}`,
      keys.join(', '));

    // A repeat visit: everything from the worker, nothing of the build from the network.
    const before = served.length;
    const repeatFrame = await openGame(page, `${url}?scene=${LEVEL}`);
    const fetched = served.slice(before).filter((s) => BUILD_FILE.test(s.name === '/' ? '/index.html' : s.name) ||
      s.name.startsWith('/?'));
    console.log(`figure: repeat visit, navigation to first drawn frame ${repeatFrame.toFixed(0)} ms,` +
      ` ${fetched.length} requests for the build reached the network`);
    check('a repeat visit takes nothing of the build from the network', fetched.length === 0,
      fetched.map((s) => s.name).join(' '));

    // With the network cut, a reload still reaches the level and plays.
    await context.setOffline(true);
    await page.reload();
    await page.waitForSelector('#overlay:not(.loading)', { timeout: 20000 });
    await page.tap('#overlay');
    let s = await waitFor(page, (x) => atRest(x) && x.buttons.Undo, 'the level offline', 20000);
    check('offline, a reload reaches the level', s.scene === LEVEL, `scene ${s.scene}`);
    await swipe(page, 'topLeft');
    s = await waitFor(page, (x) => atRest(x) && x.game.stepsCount === 1, 'a step offline');
    check('offline, a swipe walks the creature', s.game.stepsCount === 1, `steps ${s.game.stepsCount}`);
    await context.setOffline(false);

    // A new build arrives on the server while a level is played: it is
    // fetched and kept, and the level plays on with the build it started with.
    const staging = path.join(work, 'next');
    secondBuild(live, staging);
    const second = buildOf(staging);
    // A server half-way through the update (the new worker, the old page):
    // the install fails whole and nothing of it is kept.
    fs.copyFileSync(path.join(staging, 'sw.js'), path.join(live, 'sw.js'));
    const halfway = await page.evaluate(async () => {
      const registration = await navigator.serviceWorker.getRegistration();
      await registration.update();
      const worker = registration.installing;
      if (worker) {
        await new Promise((resolve) => {
          const settled = () => (worker.state === 'redundant' || worker.state === 'installed') && resolve();
          worker.addEventListener('statechange', settled);
          settled();
        });
      }
      return { install: worker ? worker.state : 'none', waiting: registration.waiting !== null, keys: await caches.keys() };
    });
    check('a half-updated server leaves the running build alone', halfway.install === 'redundant' && !halfway.waiting &&
      halfway.keys.length === 1 && halfway.keys[0] === `plenara-${first.build}`, JSON.stringify(halfway));
    copyBuild(staging, live);
    await page.evaluate(() => navigator.serviceWorker.getRegistration().then((r) => r.update()));
    await page.waitForFunction(() => navigator.serviceWorker.getRegistration().then((r) => r.waiting !== null),
      null, { timeout: 20000 });
    // A while later it is still waiting: it never takes over a page in play.
    await page.waitForTimeout(1500);
    const stillWaiting = await page.evaluate(() => navigator.serviceWorker.getRegistration().then((r) => r.waiting !== null));
    const both = await page.evaluate(() => caches.keys());
    const pageNow = await page.evaluate(() => fetch('./').then((r) => r.text()));
    s = await state(page);
    check('a new build waits beside the running one, mid-level', stillWaiting && both.length === 2 &&
      both.includes(`plenara-${second.build}`) && !pageNow.includes('the next build') && s.scene === LEVEL,
      `${stillWaiting ? 'waiting' : 'not waiting'}; ${both.join(', ')}; scene ${s.scene}`);

    // The next start: the new build takes over and the old cache goes.
    await page.close();
    const deadline = Date.now() + 20000;
    let left = [];
    for (;;) {
      const workers = context.serviceWorkers();
      left = workers.length ? await workers[workers.length - 1].evaluate(() => caches.keys()) : [];
      if ((left.length === 1 && left[0] === `plenara-${second.build}`) || Date.now() > deadline) break;
      await new Promise((r) => setTimeout(r, 100));
    }
    page = await context.newPage();
    const secondGot = recordResponses(page);
    await openGame(page, `${url}?scene=${LEVEL}`);
    s = await waitFor(page, (x) => atRest(x) && x.buttons.Undo, 'the level in the new build', 20000);
    const page2 = secondGot.find((r) => r.file === 'index.html');
    check('the next start runs the new build and the old cache is gone',
      page2 !== undefined && page2.sha256 === second.files.get('index.html') &&
      left.length === 1 && left[0] === `plenara-${second.build}` && s.scene === LEVEL, left.join(', '));
    const mixed = (got, build) => got.filter((r) => build.files.get(r.file) !== r.sha256);
    const firstMixed = mixed(firstGot, first);
    const secondMixed = mixed(secondGot, second);
    check('no file of one build is served to a page of the other', firstGot.length >= 4 && secondGot.length >= 4 &&
      firstMixed.length === 0 && secondMixed.length === 0,
      `first start ${firstGot.length} files, ${firstMixed.map((r) => r.file)}; ` +
      `next start ${secondGot.length} files, ${secondMixed.map((r) => r.file)}`);
    check('no console errors', errors.length === 0, errors.slice(0, 3).join(' | '));
  } finally {
    await browser.close();
    server.close();
    fs.rmSync(work, { recursive: true, force: true });
  }
  finish();
}

main().catch(brokeOff);
