#!/usr/bin/env bash
# The browser test: builds the browser build when it is out of date, installs
# the test's one npm package from its lock file, then plays the game in
# headless Chromium as a phone (tests/web/browser-test.mjs) and checks it as
# an app the phone keeps: installable, offline, updated whole
# (tests/web/app-test.mjs).
# Exits 77 (skipped) with one line when the browser toolchain is missing.
set -euo pipefail
cd "$(dirname "$0")/.."

missing=()
command -v emcc >/dev/null 2>&1 || missing+=(emscripten)
command -v node >/dev/null 2>&1 || missing+=(node)
command -v npm >/dev/null 2>&1 || missing+=(npm)
if [ -z "${PLENARA_CHROMIUM:-}" ] && ! command -v chromium >/dev/null 2>&1; then missing+=(chromium); fi
if [ ${#missing[@]} -ne 0 ]; then
  echo "browser test skipped: ${missing[*]} not installed (scripts/install-deps.sh installs them)"
  exit 77
fi

bash scripts/build-web.sh

# npm ci only when the lock file changed since the last install.
stamp=tests/web/node_modules/.plenara-lock
if ! cmp -s tests/web/package-lock.json "$stamp" 2>/dev/null; then
  (cd tests/web && npm ci --ignore-scripts --no-audit --no-fund --loglevel=error)
  cp tests/web/package-lock.json "$stamp"
fi

status=0
node tests/web/browser-test.mjs "$@" || status=1
node tests/web/app-test.mjs || status=1
exit $status
