#!/usr/bin/env bash
# Installs every Debian package the project builds, tests and runs with.
# Idempotent and non-interactive: packages already present are skipped, and
# the package index is refreshed once, only when something is missing.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config
  nlohmann-json3-dev libglm-dev
  # The analytics database.
  libsqlite3-dev
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  # The renderer: GL ES and EGL headers, Mesa's software renderer for frames
  # without a GPU or display, PNG files, the SDL2 window, and a virtual
  # display for the window's smoke test.
  libegl-dev libgles-dev libegl-mesa0 libgl1-mesa-dri libpng-dev
  libsdl2-dev xvfb xauth
  # The format check of the test suite, and the architecture picture of
  # `make docs`.
  clang-format graphviz
  # The levels' contact sheet (scripts/contact-sheet.sh) lays the frames out with montage.
  imagemagick
  # Interface lettering: the font baker and an open font.
  libstb-dev fonts-dejavu-core
  # The browser build (the WebAssembly toolchain and its optimiser) and the
  # browser its test drives.
  emscripten binaryen chromium
  # The browser build's font, cut down to the characters the game letters with.
  python3-fonttools
  # The fuzzers (make fuzz): clang with libFuzzer and the sanitizers' runtimes.
  clang libclang-rt-14-dev
  # The themes' spectrograms in docs/sounds (scripts/sound-spectrograms.sh).
  sox
)

missing=()
for pkg in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$pkg")
  fi
done

# Node runs the browser test and npm installs its one package from the lock
# file. A Node from outside Debian bundles its own npm, and Debian's npm
# package conflicts with it, so each is asked for only when its command is
# missing.
command -v node >/dev/null 2>&1 || missing+=(nodejs)
command -v npm >/dev/null 2>&1 || missing+=(npm)

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  SUDO="sudo"
fi

echo "Installing: ${missing[*]}"
$SUDO env DEBIAN_FRONTEND=noninteractive apt-get update -q
$SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
