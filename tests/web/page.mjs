// What the browser tests share: the phone they play on, the Chromium they
// start, the page's debug hook read and waited on, the game opened and
// swiped as a player does, and their checks reported.

import { execFileSync } from 'node:child_process';

export const PHONE = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, hasTouch: true, isMobile: true };
export const CHROMIUM_FLAGS = [
  '--disable-background-networking', '--disable-component-update', '--disable-sync', '--no-first-run',
  '--disable-quic',
  // No GPU here: WebGL2 on the software rasteriser.
  '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
  // Sound plays without a user gesture only where the page asks it to; the
  // test taps the overlay like a player, so this only keeps headless quiet.
  '--mute-audio',
];

export function findChromium() {
  if (process.env.PLENARA_CHROMIUM) return process.env.PLENARA_CHROMIUM;
  for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
    try {
      return execFileSync('sh', ['-c', `command -v ${name}`], { encoding: 'utf8' }).trim();
    } catch {
      // next name
    }
  }
  return '';
}

export const state = (page) => page.evaluate(() => ({ ...window.plenara.state(), now: performance.now() }));

export async function waitFor(page, predicate, what, timeout = 10000) {
  const deadline = Date.now() + timeout;
  for (;;) {
    const s = await state(page);
    if (predicate(s)) return s;
    if (Date.now() > deadline) throw new Error(`timed out waiting for ${what}: ${JSON.stringify(s).slice(0, 4000)}`);
    await page.waitForTimeout(50);
  }
}

// The level at rest: no finger down, no step, fall or undo under way and
// the input open. (A finger that lands in the frame others lift is counted
// with them, so a gesture starts only once the last one has gone.)
export const atRest = (s) => s.game && s.character && s.rawTouches === 0 && !s.character.isMoving && !s.character.isFalling &&
  !s.game.waitingForStepToComplete && !s.game.undoRunning && !s.game.disableInput;

// Opens the page and taps "tap to start"; resolves to the time from
// navigation to the first drawn frame, in ms.
export async function openGame(page, url) {
  await page.goto(url);
  await page.waitForSelector('#overlay:not(.loading)', { timeout: 20000 });
  const first = await state(page);
  await page.tap('#overlay');
  await page.waitForSelector('#overlay.gone', { state: 'attached' });
  return first.loop.firstFrameAt;
}

// One finger across the middle of the screen along a diagonal ("topRight"...).
// The touches are made in the page, each in the game's next frame, so the
// swipe is equally quick however loaded the machine is (the DevTools
// protocol waits for each event to be taken, and a finger held too long is
// the game's "hold to walk on").
export function swipe(page, diagonal) {
  const d = { topRight: [1, -1], topLeft: [-1, -1], bottomRight: [1, 1], bottomLeft: [-1, 1] }[diagonal];
  return page.evaluate(async (d) => {
    const canvas = document.getElementById('canvas');
    const frame = async () => {
      const now = window.plenara.frame();
      while (window.plenara.frame() === now) await new Promise((resolve) => requestAnimationFrame(resolve));
    };
    const fire = (type, x, y) => {
      const touch = new Touch({ identifier: 7, target: canvas, clientX: x, clientY: y });
      const down = type === 'touchend' ? [] : [touch];
      canvas.dispatchEvent(new TouchEvent(type, { touches: down, targetTouches: down, changedTouches: [touch],
        bubbles: true, cancelable: true }));
    };
    const [x, y] = [195, 500];
    fire('touchstart', x, y);
    for (const t of [0.5, 1]) {
      await frame();
      fire('touchmove', x + 70 * d[0] * t, y + 70 * d[1] * t);
    }
    await frame();
    fire('touchend', x + 70 * d[0], y + 70 * d[1]);
    return window.plenara.frame();
  }, d);
}


// A test's checks, printed as they go, and its end: the page's last lines
// and exit status 1 when a check failed or the test broke off.
export function checks(testName) {
  const failures = [];
  // The page's console, shown when something fails.
  const pageLog = [];
  const lastLines = () => `the page's last lines:\n  ${pageLog.slice(-15).join('\n  ')}`;
  return {
    // Keeps the context's console for the end, and returns its errors as they come.
    watch(context) {
      const errors = [];
      context.on('console', (m) => {
        if (m.type() === 'error') errors.push(m.text());
        pageLog.push(m.text());
      });
      context.on('weberror', (e) => errors.push(String(e.error())));
      return errors;
    },
    check(name, ok, detail = '') {
      console.log(`${ok ? 'ok  ' : 'FAIL'} ${name}${detail ? ` (${detail})` : ''}`);
      if (!ok) failures.push(name);
    },
    finish() {
      if (failures.length) {
        console.log(lastLines());
        console.log(`${testName}: ${failures.length} check(s) failed`);
        process.exit(1);
      }
      console.log(`${testName}: all checks passed`);
    },
    brokeOff(error) {
      console.error(`${testName}: ${error.message}`);
      console.error(lastLines());
      process.exit(1);
    },
  };
}
