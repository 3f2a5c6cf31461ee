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

// Two browsers without WebGL2: one that has never heard of it (the page
// sees that before it loads the game), and one whose canvas hands out no
// such context (blocked or switched off; the game finds out as it starts).
const NO_WEBGL2 = {
  'unknown to the browser': () => {
    delete window.WebGL2RenderingContext;
  },
  'refused by the canvas': () => {
    const getContext = HTMLCanvasElement.prototype.getContext;
    HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
      return kind === 'webgl2' ? null : getContext.call(this, kind, ...rest);
    };
  },
};

export async function checkWithoutWebGl2(browser, phone, url, check) {
  for (const [how, script] of Object.entries(NO_WEBGL2)) {
    const context = await browser.newContext(phone);
    const requested = [];
    context.on('request', (r) => requested.push(new URL(r.url()).pathname));
    await context.addInitScript(script);
    try {
      const page = await context.newPage();
      await page.goto(url);
      await page.waitForSelector('#overlay.cannot', { timeout: 15000 }).catch(() => null);
      const text = await page.textContent('#overlay');
      const visible = await page.isVisible('#overlay');
      check(`with WebGL2 ${how} the page says the browser cannot draw the game`, visible &&
        /^This browser cannot draw the game: .*WebGL2.*\.Plenara runs in Safari 15/.test(text), text);
      if (how === 'unknown to the browser') {
        check('a browser that knows no WebGL2 does not download the game',
          !requested.some((p) => /plenara\.(js|wasm|data)$/.test(p)), requested.join(' '));
      }
    } finally {
      await context.close();
    }
  }
}
