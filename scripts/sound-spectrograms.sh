#!/usr/bin/env bash
# Renders every sound with the headless runner and draws the five themes'
# spectrograms into docs/sounds/ with sox; prints the runner's measures.
#   scripts/sound-spectrograms.sh [BUILD_DIR]   (default build/release)
set -euo pipefail

ROOT="$(cd "$(dirname "$0")/.." && pwd)"
SIM="${1:-$ROOT/build/release}/plenara-sim"
OUT="$ROOT/docs/sounds"
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT
mkdir -p "$OUT"

"$SIM" --export-sounds "$WORK"
for theme in theme-levels theme-levels-details theme-level-select theme-intro theme-outro; do
  sox "$WORK/$theme.wav" -n remix 1,2 spectrogram -x 1200 -y 360 -z 80 -t "$theme" -o "$OUT/$theme.png"
done
