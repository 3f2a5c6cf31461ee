#!/usr/bin/env bash
# Renders every level of the build at rest, one small frame each, at its own
# camera distance, and lays the frames out on one sheet with their numbers and
# titles: docs/levels-contact-sheet.png. Needs the headless runner and
# ImageMagick's montage (scripts/install-deps.sh installs it).
#   scripts/contact-sheet.sh [BUILD_DIR] [OUT.png]   (default build/release)
set -euo pipefail

ROOT="$(cd "$(dirname "$0")/.." && pwd)"
SIM="${1:-$ROOT/build/release}/plenara-sim"
OUT="${2:-$ROOT/docs/levels-contact-sheet.png}"
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT

# The frame is a portrait phone screen at a quarter of the area: the camera's
# distance depends on the aspect only, so the level fills it as on a phone.
SCREEN=270x480
FRAME=150  # the enter animation is over and the creature stands still

mapfile -t LEVELS < <(sed -n 's/.*"path": *"\(levels\/[^"]*\)".*/\1/p' "$ROOT/content/build.json")
frames=()
for i in "${!LEVELS[@]}"; do
  scene=$((i + 1))
  file="$ROOT/content/${LEVELS[$i]}"
  title="$(sed -n 's/^title //p' "$file" | head -n 1)"
  shot="$WORK/$(printf '%02d' "$scene").png"
  "$SIM" --scene "$scene" --frames "$FRAME" --screen "$SCREEN" --shot "$FRAME:$shot" --out /dev/null
  frames+=(-label "$(printf '%02d' "$scene")  $title" "$shot")
done

mkdir -p "$(dirname "$OUT")"
montage -background '#1d1b2c' -fill '#e8e4f0' -font DejaVu-Sans -pointsize 13 \
  "${frames[@]}" -tile 10x -geometry +4+4 "$OUT"
echo "Contact sheet of ${#LEVELS[@]} levels written to $OUT"
