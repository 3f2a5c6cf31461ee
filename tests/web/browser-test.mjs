// The browser build played in a real Chromium as a phone: 390x844 CSS
// pixels at 3 device pixels each, touch only. Serves build-web/ on
// 127.0.0.1, then checks that the page loads without a console error, a
// frame shows the sky where it belongs, a swipe walks the creature, a
// two-finger turn turns the camera, an undo takes the step back,
// progress written in one page load is read in the next, and a malformed
// scene file is reported and the game goes on to the map.
//
//   node tests/web/browser-test.mjs [--dir build-web] [--shots DIR]
//
// Chromium is found as $PLENARA_CHROMIUM or on PATH. Figures (first frame,
// transfer sizes, frame cost) are printed as "figure:" lines.

import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

import { chromium } from 'playwright-core';

import { start } from '../../scripts/serve-web.mjs';
import { checkWasmFeatures, checkWithoutWebGl2 } from './compat-checks.mjs';
import { checkReducedMotion, checkSettingsPanel } from './settings-checks.mjs';
import { decodePng } from './png.mjs';
import { atRest, checks, CHROMIUM_FLAGS, findChromium, openGame, PHONE, state, swipe, waitFor } from './page.mjs';

const HERE = path.dirname(fileURLToPath(import.meta.url));
// Level 5 and its shortest solution (plenara-sim --scene 5 --solve).
const LEVEL = 5;
const SOLUTION = ['topRight', 'topRight', 'topRight'];
// The shipped level with the most blocks.
const LARGEST_LEVEL = 27;
const SAFE_AREA = { top: 47, topMax: 47, bottom: 34, bottomMax: 34, left: 0, leftMax: 0, right: 0, rightMax: 0 };

function options(argv) {
  const out = { dir: path.resolve(HERE, '../../build-web'), shots: '' };
  for (let i = 0; i < argv.length; i += 2) {
    if (argv[i] === '--dir') out.dir = path.resolve(argv[i + 1]);
    else if (argv[i] === '--shots') out.shots = path.resolve(argv[i + 1]);
    else throw new Error(`unknown option ${argv[i]}`);
  }
  return out;
}

const { check, finish, brokeOff, watch } = checks('browser test');

// Touch points in CSS pixels, through the DevTools protocol as a phone's
// screen sends them. Each event waits for the page to take it, which on the
// software renderer is about a frame, so a quick swipe has few moves (a
// finger held longer is the game's "hold to walk on").
async function touchPath(cdp, fingers, steps = 2, pause = 0) {
  const at = (t) => fingers.map(([from, to], id) => ({
    x: from[0] + (to[0] - from[0]) * t, y: from[1] + (to[1] - from[1]) * t, id,
  }));
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: at(0) });
  for (let i = 1; i <= steps; ++i) {
    if (pause) await new Promise((r) => setTimeout(r, pause));
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: at(i / steps) });
  }
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
}

// From the lifting finger to the footstep leaving the speaker: the game's
// frames until it asks for the sound, then at most one script-processor
// buffer until it is mixed, one buffer queued for output, and what the
// browser reports for its own output path.
function reportLatency(audio, frames) {
  const game = (frames * 1000) / 60;
  const buffer = (audio.bufferFrames * 1000) / audio.contextRate;
  const device = (audio.baseLatency + audio.outputLatency) * 1000;
  console.log(`figure: swipe to footstep ${(game + buffer + device).toFixed(0)}-${(game + 2 * buffer + device).toFixed(0)} ms` +
    ` (game ${game.toFixed(0)} ms to ask for it, buffers ${buffer.toFixed(0)}-${(2 * buffer).toFixed(0)} ms,` +
    ` browser output ${device.toFixed(0)} ms)`);
}

const distance = (a, b) => Math.hypot(a[0] - b[0], a[1] - b[1], a[2] - b[2]);
const near = (pixel, rgb, tolerance) => pixel.every((v, i) => Math.abs(v - rgb[i] * 255) <= tolerance);

async function checkFrame(page, shots) {
  const s = await state(page);
  const png = await page.screenshot();
  if (shots) fs.writeFileSync(path.join(shots, 'web-level.png'), png);
  const image = decodePng(png);
  // A 3x phone draws at 2x at most (and less while frames run long); the page scales it up.
  const scale = s.loop.renderScale;
  check('the canvas is CSS size x the render scale, 1x to 2x', scale >= 1 && scale <= 2 &&
    s.loop.width === Math.round(390 * scale) && s.loop.height === Math.round(844 * scale),
    `${s.loop.width}x${s.loop.height} at ${scale}x`);
  check('the screenshot is the phone screen', image.width === 1170 && image.height === 2532,
    `${image.width}x${image.height}`);
  const top = image.at(8, 4);
  const bottom = image.at(8, image.height - 5);
  check('the top of the screen shows the top sky colour', near(top, s.sky.top, 12),
    `${top} vs ${s.sky.top.map((v) => Math.round(v * 255))}`);
  check('the bottom of the screen shows the bottom sky colour', near(bottom, s.sky.bottom, 12),
    `${bottom} vs ${s.sky.bottom.map((v) => Math.round(v * 255))}`);
  // Not just sky: the level's blocks are far brighter than any sky colour.
  let bright = 0;
  for (let y = 0; y < image.height; y += 6) {
    for (let x = 0; x < image.width; x += 6) {
      const [r, g, b] = image.at(x, y);
      if (r + g + b > 500) ++bright;
    }
  }
  check('the level is drawn over the sky', bright > 500, `${bright} bright samples`);
}

// The content folder the data package was built from.
const CONTENT = path.resolve(HERE, '../../content');

// Writes `replacement` over the one place `original` sits in `data`; both
// are as long as each other, so the package's index of offsets still holds.
function overwrite(data, original, replacement) {
  const at = data.indexOf(original);
  if (at < 0 || data.indexOf(original, at + 1) >= 0 || replacement.length !== original.length) {
    throw new Error(`cannot overwrite ${original.length} bytes in the data package`);
  }
  replacement.copy(data, at);
}

// The data package with level ${LEVEL}'s entry in the build naming the
// sample scene, which is cut short after its first bracket.
function withMalformedScene(data) {
  const buildText = fs.readFileSync(path.join(CONTENT, 'build.json'));
  const build = JSON.parse(buildText);
  build.scenes[LEVEL] = { name: 'Broken', path: 'scenes/sample.json' };
  overwrite(data, buildText, Buffer.from(JSON.stringify(build).padEnd(buildText.length, ' ')));
  const sample = fs.readFileSync(path.join(CONTENT, 'scenes/sample.json'));
  overwrite(data, sample, Buffer.from('{"objects": ['.padEnd(sample.length, ' ')));
  return data;
}

// A scene file that is not JSON is one line in the page's log, and the game
// goes on to the map: the parse reports it, where a throw would end the page.
async function checkMalformedScene(browser, url) {
  const context = await browser.newContext(PHONE);
  const lines = [];
  context.on('console', (m) => lines.push(m.text()));
  context.on('weberror', (e) => lines.push(`page error: ${e.error()}`));
  await context.route('**/plenara.data', async (route) => {
    const body = withMalformedScene(Buffer.from(await (await route.fetch()).body()));
    await route.fulfill({ status: 200, contentType: 'application/octet-stream', body });
  });
  try {
    const page = await context.newPage();
    let s = null;
    try {
      await openGame(page, `${url}?scene=${LEVEL}`);
      s = await waitFor(page, (x) => x.scene === 0, 'the map');
    } catch (error) {
      lines.push(String(error.message).slice(0, 300));
    }
    const reported = lines.filter((line) => line.includes('/content/scenes/sample.json'));
    check('a malformed scene is one line in the page\'s log', reported.length === 1 &&
      /sample\.json: line 1, column \d+: syntax error/.test(reported[0]), reported.join(' | ') || lines.slice(-3).join(' | '));
    check('after a malformed scene the game goes on to the map', s !== null && s.sceneName === 'Map' &&
      !lines.some((line) => /abort|exception|page error/i.test(line)), s ? s.sceneName : lines.slice(-3).join(' | '));
  } finally {
    await context.close();
  }
}

// A raw GET, the path sent exactly as written (no URL normalising).
function rawGet(url, rawPath) {
  return new Promise((resolve, reject) => {
    const { hostname, port } = new URL(url);
    const request = http.request({ hostname, port, path: rawPath, method: 'GET' }, (response) => {
      response.resume();
      resolve(response.statusCode);
    });
    request.on('error', reject);
    request.end();
  });
}

// The server hands out the build's files and nothing else.
async function checkServer(url) {
  const outside = ['/../../../../etc/passwd', '/%2e%2e/%2e%2e/%2e%2e/etc/passwd', '/..%2f..%2f..%2fetc%2fpasswd',
    '/%00index.html', '/..\\..\\etc\\passwd'];
  const codes = await Promise.all(outside.map((p) => rawGet(url, p)));
  check('the server refuses paths outside the build', codes.every((c) => c === 404), codes.join(' '));
  check('the server listens on 127.0.0.1 only', new URL(url).hostname === '127.0.0.1', url);
}

async function main() {
  const opts = options(process.argv.slice(2));
  if (!fs.existsSync(path.join(opts.dir, 'plenara.wasm'))) throw new Error(`${opts.dir} holds no build (make web)`);
  const executablePath = findChromium();
  if (!executablePath) throw new Error('no chromium on PATH (scripts/install-deps.sh installs it)');
  if (opts.shots) fs.mkdirSync(opts.shots, { recursive: true });

  const sent = new Map();
  const onSent = (name, bytes) => sent.set(name.split('?')[0], bytes);
  const { server, url } = await start({ dir: opts.dir, onSent });
  await checkServer(url);
  checkWasmFeatures(check, opts.dir);
  const browser = await chromium.launch({ executablePath, headless: true, args: CHROMIUM_FLAGS });
  try {
    const context = await browser.newContext(PHONE);
    const errors = watch(context);
    const page = await context.newPage();
    const cdp = await context.newCDPSession(page);

    // A notch and a home bar, as CSS env(safe-area-inset-*) reports them on a phone.
    await cdp.send('Emulation.setSafeAreaInsetsOverride', { insets: SAFE_AREA });
    const firstFrame = await openGame(page, `${url}?scene=${LEVEL}`);
    console.log(`figure: navigation to first drawn frame ${firstFrame.toFixed(0)} ms`);
    // The level has dropped in and its buttons are up.
    let s = await waitFor(page, (x) => atRest(x) && x.buttons.Undo, 'the level at rest with its buttons');
    check('the level runs', s.scene === LEVEL && s.game.state === 'InProgress', `scene ${s.scene}`);
    await checkFrame(page, opts.shots);

    // The tap on "tap to start" started the sound.
    check('the tap starts the sound', s.audio.running && s.audio.buffersMixed > 0,
      `${s.audio.contextRate} Hz, ${s.audio.buffersMixed} buffers mixed`);

    // A swipe walks the creature one block, with footsteps.
    const home = s.character.position;
    const lifted = await swipe(page, SOLUTION[0]);
    s = await waitFor(page, (x) => atRest(x) && x.game.stepsCount === 1, 'the step');
    check('a swipe walks the creature one block', Math.abs(distance(s.character.position, home) - 1) < 0.05,
      `${home.map((v) => v.toFixed(1))} -> ${s.character.position.map((v) => v.toFixed(1))}`);
    const footstep = s.audio.footstepFrames.find((f) => f >= lifted);
    check('the step is heard', footstep !== undefined, `footstep in frame ${footstep}, finger lifted in ${lifted}`);
    if (footstep !== undefined) reportLatency(s.audio, footstep - lifted);

    // Three fingers at once undo it.
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart',
      touchPoints: [{ x: 100, y: 400, id: 0 }, { x: 200, y: 400, id: 1 }, { x: 300, y: 400, id: 2 }] });
    await page.waitForTimeout(100);
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
    s = await waitFor(page, (x) => atRest(x) && x.game.undosCount === 1 &&
      distance(x.character.position, home) < 0.05, 'the undo');
    check('a three-finger touch undoes the step', distance(s.character.position, home) < 0.05,
      `back at ${s.character.position.map((v) => v.toFixed(1))}`);

    // The interface keeps inside the safe area: the undo button sits above the home bar.
    s = await state(page);
    const insets = s.loop.safeInsets;
    const ratio = s.loop.pixelRatio;
    check('the safe area comes from the CSS insets', Math.abs(insets.top - SAFE_AREA.top * ratio) < 0.01 &&
      Math.abs(insets.bottom - SAFE_AREA.bottom * ratio) < 0.01, `${JSON.stringify(insets)} at ${ratio}x`);
    const undo = s.buttons.Undo;
    check('the undo button sits inside the safe area', undo && undo[1] >= insets.bottom,
      undo ? `bottom edge ${undo[1]} px, inset ${insets.bottom} px` : 'no undo button');

    // A tap on the undo button takes a step back too.
    const stepsBefore = s.game.stepsCount;
    await swipe(page, SOLUTION[0]);
    s = await waitFor(page, (x) => atRest(x) && x.game.stepsCount > stepsBefore, 'the second step');
    if (undo) {
      // In CSS pixels from this frame's layout (the render scale may have stepped since).
      const [bx, by, bw, bh] = s.buttons.Undo;
      const at = s.loop.pixelRatio;
      await page.touchscreen.tap((bx + bw / 2) / at, (s.loop.height - by - bh / 2) / at);
      s = await waitFor(page, (x) => atRest(x) && x.game.undosCount === 2 &&
        distance(x.character.position, home) < 0.05, 'the undo button');
      check('a tap on the undo button undoes the step', true, `undos ${s.game.undosCount}`);
    }

    // Two fingers moving sideways together turn the camera a quarter; the
    // other way turns it back.
    const turnBefore = s.game.cameraRotationHorizontalTarget;
    await touchPath(cdp, [[[160, 450], [230, 450]], [[160, 560], [230, 560]]], 8, 20);
    s = await waitFor(page, (x) => atRest(x) && x.game.cameraRotationHorizontalTarget !== turnBefore, 'the turn');
    const turned = Math.abs(s.game.cameraRotationHorizontalTarget - turnBefore);
    check('a two-finger turn turns the camera a quarter', Math.abs(turned - 90) < 0.01,
      `${turnBefore} -> ${s.game.cameraRotationHorizontalTarget}`);
    await touchPath(cdp, [[[230, 450], [160, 450]], [[230, 560], [160, 560]]], 8, 20);
    s = await waitFor(page, (x) => atRest(x) && x.game.cameraRotationHorizontalTarget === turnBefore, 'the turn back');

    // The whole level by touch, then its progress across a reload.
    for (const diagonal of SOLUTION) {
      const steps = s.game.stepsCount;
      await swipe(page, diagonal);
      // A swipe made while a step settles would wait, and then not walk off an edge.
      s = await waitFor(page, (x) => !x.game || x.game.state !== 'InProgress' ||
        (x.game.stepsCount > steps && atRest(x)), `step ${steps + 1}`);
    }
    s = await waitFor(page, (x) => (x.preferences.LEVEL_COMPLETED || 0) >= LEVEL, 'the level to count as completed');
    check('playing the level by touch completes it', s.preferences.LEVEL_COMPLETED === LEVEL,
      `LEVEL_COMPLETED ${s.preferences.LEVEL_COMPLETED}`);
    // The completion is reported as the level's scene goes, after the swing out to the map.
    const readRows = () => page.evaluate(() => (localStorage.getItem('plenara.analytics') || '').split('\n')
      .filter((line) => line).map((line) => JSON.parse(line)));
    let rows = await readRows();
    for (let tries = 0; tries < 150 && !rows.some((row) => row.event === 'levelComplete'); ++tries) {
      await page.waitForTimeout(100);
      rows = await readRows();
    }
    const events = rows.map((row) => row.event).join(', ');
    check('analytics rows are kept in the browser', rows.some((row) => row.event === 'levelStart') &&
      rows.some((row) => row.event === 'levelComplete' && row.name === 'Level 05'), events);
    await page.reload();
    await page.waitForSelector('#overlay:not(.loading)', { timeout: 20000 });
    const reloaded = await state(page);
    check('progress written before a reload is read after it', reloaded.preferences.LEVEL_COMPLETED === LEVEL,
      JSON.stringify(reloaded.preferences));

    // The browser's back button is the back key: the level heads for the map
    // and the page stays.
    await page.tap('#overlay');
    await page.waitForSelector('#overlay.gone', { state: 'attached' });
    await waitFor(page, (x) => atRest(x) && x.buttons.Undo, 'the level after the reload');
    const address = page.url();
    await page.evaluate(() => history.back());
    s = await waitFor(page, (x) => !x.game || x.game.state === 'QuitToMenu', 'the way back to the map');
    check('the back button leaves the level and keeps the page', page.url() === address,
      `${s.game ? s.game.state : 'scene ' + s.scene}, ${page.url()}`);

    // What a frame of the largest level costs here on the software renderer,
    // the GPU's part included (each frame waits for it to finish).
    // At a pinned scale, so the figure compares from build to build.
    await openGame(page, `${url}?scene=${LARGEST_LEVEL}&renderScale=2`);
    await waitFor(page, (x) => atRest(x) && x.buttons.Undo, 'the largest level');
    await page.evaluate(() => window.plenara.finishEachFrame(true));
    const costStart = await state(page);
    await page.waitForTimeout(3000);
    const costEnd = await state(page);
    const drawn = costEnd.loop.frames - costStart.loop.frames;
    const spent = costEnd.loop.frameCostMean * costEnd.loop.frames - costStart.loop.frameCostMean * costStart.loop.frames;
    const seconds = (costEnd.now - costStart.now) / 1000;
    console.log(`figure: level ${LARGEST_LEVEL} frame ${(spent / Math.max(1, drawn)).toFixed(1)} ms with the GPU's part,` +
      ` ${(drawn / seconds).toFixed(0)} frames a second at ${costEnd.loop.width}x${costEnd.loop.height}`);
    await page.evaluate(() => window.plenara.finishEachFrame(false));

    if (opts.shots) {
      // The map, with the progress made above, once its camera has flown in.
      await openGame(page, url);
      await page.waitForTimeout(6000);
      fs.writeFileSync(path.join(opts.shots, 'web-map.png'), await page.screenshot());
    }

    console.log(`figure: frame cost mean ${s.loop.frameCostMean.toFixed(2)} ms, max ${s.loop.frameCostMax.toFixed(1)} ms`);
    check('no console errors', errors.length === 0, errors.slice(0, 3).join(' | '));
    await checkMalformedScene(browser, url);
    await checkWithoutWebGl2(browser, PHONE, url, check);
    const helpers = { check, state, waitFor, openGame, atRest, swipe, phone: PHONE, url };
    await checkSettingsPanel(browser, helpers);
    await checkReducedMotion(browser, helpers);
  } finally {
    await browser.close();
    server.close();
  }
  let total = 0;
  for (const [name, bytes] of sent) {
    if (/\.(wasm|js|data)$/.test(name)) {
      console.log(`figure: ${name} ${(bytes / 1024).toFixed(1)} KiB gzip`);
      total += bytes;
    }
  }
  console.log(`figure: transfer wasm+js+data ${(total / 1024).toFixed(1)} KiB gzip`);
  finish();
}

main().catch(brokeOff);
