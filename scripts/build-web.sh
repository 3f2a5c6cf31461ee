#!/usr/bin/env bash
# Builds the browser build into build-web/ (plenara.js, .wasm, .data,
# index.html) with the Debian WebAssembly toolchain, then prints the gzip
# size of what a phone downloads.
set -euo pipefail
cd "$(dirname "$0")/.."
# The toolchain's JS optimiser finds its parser among Debian's Node modules.
export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"
if [ ! -f build/web/build.ninja ]; then
  cmake --preset web >/dev/null
fi
cmake --build build/web -j "${JOBS:-4}"
total=0
for f in build-web/plenara.js build-web/plenara.wasm build-web/plenara.data; do
  size=$(gzip -9 -c "$f" | wc -c)
  total=$((total + size))
  printf '%-24s %8d bytes, %8d gzip\n' "$f" "$(stat -c %s "$f")" "$size"
done
printf 'transfer (gzip) %d bytes\n' "$total"
