// The settings panel in the phone's browser: opened by a tap on the map's
// gear; its sliders change what each output group puts into the mix (the
// page's own measure of the mixer, a group's loudest sample over the last
// third of a second) and survive a reload; reduced motion asked of the
// browser shortens the level's camera drop.

// Progress past the intro, so a first visit opens the map (and level 5).
const PROGRESS = JSON.stringify({ LEVEL_COMPLETED: 5, LINES_DRAWN_TO_LEVEL: 6 });
const LEVEL = 5;

function seed(progress) {
  if (!localStorage.getItem('plenara.preferences')) localStorage.setItem('plenara.preferences', progress);
  // The pulses the game asks of the vibration motor, kept for the test.
  window.vibrations = [];
  if (navigator.vibrate) navigator.vibrate = (pattern) => window.vibrations.push(pattern) > 0;
}

// A point of the game's (drawing-buffer pixels from the bottom left) as CSS
// pixels, by the buffer's size in the same state: the buffer's scale moves
// with the frame time, the panel's place in points does not.
function cssPoint(s, cssWidth, x, y) {
  const ratio = s.loop.width / cssWidth;
  return [x / ratio, (s.loop.height - y) / ratio];
}

async function tapPixels(page, s, x, y) {
  const [cx, cy] = cssPoint(s, page.viewportSize().width, x, y);
  await page.touchscreen.tap(cx, cy);
}

// A point along a slider's track, 0 at its left end and 1 at its right.
function along(s, row, fraction) {
  const [x, y, w, h] = s.settings.tracks[row];
  return [x + w * fraction, y + h / 2];
}

// The loudest each group was, polled from the page, from once its measure
// no longer holds what came before (`settle` ms) until `done` holds and
// `ms` more have passed.
async function loudest(page, state, ms, settle = 500, done = () => true) {
  await page.waitForTimeout(settle);
  const peaks = { Music: 0, Effects: 0 };
  let until = Infinity;
  for (const giveUp = Date.now() + 20000; Date.now() < Math.min(until, giveUp);) {
    const s = await state(page);
    for (const g of Object.keys(peaks)) peaks[g] = Math.max(peaks[g], s.audio.groupPeaks[g] || 0);
    if (until === Infinity && done(s)) until = Date.now() + ms;
    await page.waitForTimeout(60);
  }
  return peaks;
}

async function setSlider(page, t, row, fraction) {
  const s = await t.state(page);
  const [x, y] = along(s, row, fraction);
  await tapPixels(page, s, x, y);
  return t.waitFor(page, (x2) => Math.abs(x2.settings.rows[row] - fraction) < 0.02, `${row} at ${fraction}`);
}

async function openPanel(page, t) {
  const s = await t.waitFor(page, (x) => x.scene === 0 && x.settings && x.settings.gear && x.rawTouches === 0,
    'the map with its gear');
  // The camera flies in for 2.5 s of the game's time (which a loaded
  // machine's page runs slower than the clock); the map takes taps from then on.
  await t.waitFor(page, (x) => x.frame >= s.frame + 170, 'the camera to fly in', 30000);
  for (let tries = 1; ; ++tries) {
    const now = await t.state(page);
    await tapPixels(page, now, now.settings.gear[0], now.settings.gear[1]);
    try {
      return await t.waitFor(page, (x) => x.settings.open, 'the panel to open', 3000);
    } catch (error) {
      if (tries === 3) throw error;
    }
  }
}

// One footstep in level 5 and what the effects put into the mix meanwhile.
async function footstepEffects(page, t) {
  await t.openGame(page, `${t.url}?scene=${LEVEL}`);
  let s = await t.waitFor(page, (x) => t.atRest(x) && x.buttons.Undo, 'the level at rest');
  const steps = s.game.stepsCount;
  // From before the swipe until a while after its step, however slowly the page runs.
  const heard = loudest(page, t.state, 600, 0, (x) => x.game && x.game.stepsCount > steps);
  await t.swipe(page, 'topLeft');
  const peaks = await heard;
  s = await t.waitFor(page, (x) => x.game && x.game.stepsCount > steps, 'the step');
  const vibrations = await page.evaluate(() => window.vibrations.slice());
  return { peaks, footsteps: s.audio.footstepFrames.length, vibrations };
}

export async function checkSettingsPanel(browser, t) {
  const context = await browser.newContext(t.phone);
  await context.addInitScript(seed, PROGRESS);
  try {
    const page = await context.newPage();
    const loud = await footstepEffects(page, t);
    check(t, 'a footstep at full effects volume is in the mix', loud.footsteps > 0 && loud.peaks.Effects > 0.01,
      `effects peak ${loud.peaks.Effects.toFixed(3)}`);
    check(t, 'a step vibrates the phone, a short pulse a footstep', loud.vibrations.length >= loud.footsteps &&
      loud.vibrations.every((ms) => ms > 0 && ms <= 20), JSON.stringify(loud.vibrations));

    await t.openGame(page, t.url);
    let s = await openPanel(page, t);
    check(t, 'a tap on the map\'s gear opens the settings', s.settings.open, JSON.stringify(s.settings.rows));
    check(t, 'the panel shows vibration where the browser can vibrate', 'Vibration' in s.settings.rows,
      Object.keys(s.settings.rows).join(', '));
    await setSlider(page, t, 'Music', 0);
    const silent = await loudest(page, t.state, 800);
    await setSlider(page, t, 'Music', 1);
    const full = await loudest(page, t.state, 800);
    check(t, 'the music slider takes the map\'s music out of the mix and back', silent.Music === 0 && full.Music > 0.01,
      `at 0: ${silent.Music.toFixed(3)}, at 1: ${full.Music.toFixed(3)}`);
    await setSlider(page, t, 'Music', 0.5);
    await setSlider(page, t, 'Effects', 0);

    await page.reload();
    await page.waitForSelector('#overlay:not(.loading)', { timeout: 20000 });
    s = await t.state(page);
    check(t, 'the volumes survive a reload', s.preferences.AUDIO_VOLUME_MUSIC === 50 &&
      s.preferences.AUDIO_VOLUME_EFFECTS === 0 && Math.abs(s.settings.rows.Music - 0.5) < 0.01,
      JSON.stringify(s.preferences));

    const quiet = await footstepEffects(page, t);
    check(t, 'with the effects slider at 0 a footstep is asked for and not in the mix, the music is',
      quiet.footsteps > 0 && quiet.peaks.Effects === 0 && quiet.peaks.Music > 0,
      `effects ${quiet.peaks.Effects.toFixed(3)}, music ${quiet.peaks.Music.toFixed(3)}`);
  } finally {
    await context.close();
  }
}

// Seconds of level time until the buttons come up, and the camera's highest point on the way.
async function drop(browser, t, reducedMotion) {
  const context = await browser.newContext({ ...t.phone, reducedMotion });
  await context.addInitScript(seed, PROGRESS);
  try {
    const page = await context.newPage();
    await t.openGame(page, `${t.url}?scene=${LEVEL}`);
    let highest = 0;
    const deadline = Date.now() + 20000;
    for (;;) {
      const s = await t.state(page);
      if (s.game) {
        highest = Math.max(highest, s.game.cameraUpOffset);
        if (s.buttons.Undo) return { seconds: s.game.levelTime, highest };
      }
      if (Date.now() > deadline) return { seconds: -1, highest };
      await page.waitForTimeout(30);
    }
  } finally {
    await context.close();
  }
}

export async function checkReducedMotion(browser, t) {
  const full = await drop(browser, t, 'no-preference');
  const reduced = await drop(browser, t, 'reduce');
  check(t, 'reduced motion asked of the browser cuts the camera drop to a short fade',
    reduced.seconds > 0 && reduced.seconds < 1.5 && reduced.highest === 0 && full.seconds >= 3 && full.highest > 10,
    `buttons after ${reduced.seconds.toFixed(2)} s (no drop) against ${full.seconds.toFixed(2)} s` +
    ` (from ${full.highest.toFixed(0)} up)`);
}

function check(t, name, ok, detail) {
  t.check(name, ok, detail);
}
