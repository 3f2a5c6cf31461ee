#!/usr/bin/env bash
# Builds the browser build into build-web/ (index.html, plenara.js, .wasm,
# .data, the web app manifest with its icons, sw.js) with the Debian
# WebAssembly toolchain, then prints the gzip size of what a phone downloads.
#
# The icons and the font's characters come from the game itself through the
# host's plenara-web-assets: $PLENARA_WEB_ASSETS, or built here in
# build/release.
set -euo pipefail
cd "$(dirname "$0")/.."
# The toolchain's JS optimiser finds its parser among Debian's Node modules.
export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"
tool="${PLENARA_WEB_ASSETS:-}"
if [ -z "$tool" ]; then
  [ -f build/release/build.ninja ] || cmake --preset release >/dev/null
  cmake --build build/release -j "${JOBS:-4}" --target plenara-web-assets >/dev/null
  tool="$PWD/build/release/plenara-web-assets"
fi
if [ ! -f build/web/build.ninja ] || ! grep -qx "PLENARA_WEB_ASSETS:FILEPATH=$tool" build/web/CMakeCache.txt; then
  cmake --preset web -DPLENARA_WEB_ASSETS="$tool" >/dev/null
fi
cmake --build build/web -j "${JOBS:-4}"
total=0
for f in build-web/index.html build-web/plenara.js build-web/plenara.wasm build-web/plenara.data; do
  size=$(gzip -9 -c "$f" | wc -c)
  total=$((total + size))
  printf '%-24s %8d bytes, %8d gzip\n' "$f" "$(stat -c %s "$f")" "$size"
done
printf 'transfer (gzip) %d bytes\n' "$total"
