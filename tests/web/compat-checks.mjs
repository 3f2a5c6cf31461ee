// What the browser build asks of a browser: WebAssembly without tail calls
// or any feature past sign extension and mutable globals (all in Safari 15
// and Chrome 90), and WebGL2, without which the page says so in words.

import { execFileSync } from 'node:child_process';
import path from 'node:path';

// Binaryen validates the module with only these features on; a tail call,
// or any later instruction, fails it.
const FEATURES = ['--mvp-features', '--enable-sign-ext', '--enable-mutable-globals'];

export function checkWasmFeatures(check, dir) {
  const wasm = path.join(dir, 'plenara.wasm');
  let detail = FEATURES.join(' ');
  let ok = true;
  try {
    execFileSync('wasm-opt', [...FEATURES, wasm, '-o', '/dev/null'], { stdio: 'pipe' });
  } catch (error) {
    ok = false;
    detail = String(error.stderr || error.message).split('\n').find((line) => /error/i.test(line)) || detail;
  }
  check('the module needs no WebAssembly tail calls, nor anything past sign extension and mutable globals', ok, detail);
}

// A browser without WebGL2, as far as the page can tell: the canvas hands
// out no such context.
const WITHOUT_WEBGL2 = () => {
  const getContext = HTMLCanvasElement.prototype.getContext;
  HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
    return kind === 'webgl2' ? null : getContext.call(this, kind, ...rest);
  };
};

export async function checkWithoutWebGl2(browser, phone, url, check) {
  const context = await browser.newContext(phone);
  const requested = [];
  context.on('request', (r) => requested.push(new URL(r.url()).pathname));
  await context.addInitScript(WITHOUT_WEBGL2);
  try {
    const page = await context.newPage();
    await page.goto(url);
    await page.waitForSelector('#overlay.cannot', { timeout: 10000 }).catch(() => null);
    const text = await page.textContent('#overlay');
    const visible = await page.isVisible('#overlay');
    check('without WebGL2 the page says the browser cannot draw the game', visible &&
      text.startsWith('This browser cannot draw the game: it offers no WebGL2.') && /Safari 15/.test(text), text);
    check('without WebGL2 the game is not downloaded', !requested.some((p) => /plenara\.(js|wasm|data)$/.test(p)),
      requested.join(' '));
  } finally {
    await context.close();
  }
}
