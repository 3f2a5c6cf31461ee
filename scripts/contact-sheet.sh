#!/usr/bin/env bash
# Renders every level of the build, one small frame each, at its own camera
# distance, and lays the frames out on one sheet with their numbers and titles.
#   scripts/contact-sheet.sh [BUILD_DIR]   (default build/release)
# writes docs/levels-contact-sheet.png (each level at rest) and
# docs/levels-midway-sheet.png (each level halfway along the solver's shortest
# way, where the puzzle is usually at its tightest). Needs the headless runner
# and ImageMagick's montage (scripts/install-deps.sh installs it).
set -euo pipefail

ROOT="$(cd "$(dirname "$0")/.." && pwd)"
SIM="${1:-$ROOT/build/release}/plenara-sim"
OUT="$ROOT/docs"
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT

# A portrait phone screen at a quarter of the area: the camera's distance
# depends on the aspect only, so the level fills it as on a phone.
SCREEN=270x480
AT_REST=150      # the level has dropped in and the creature stands still
PER_SWIPE=60     # frames for one step and its settling
# Screen diagonals for the four swipes, from the middle of the small screen.
declare -A WAY=([topLeft]="-60 60" [topRight]="60 60" [bottomRight]="60 -60" [bottomLeft]="-60 -60")

# The frame halfway along the shortest way, and the input script that walks there.
midway_script() {
  local swipes=("$@") half=$((${#swipes[@]} / 2)) frame=$AT_REST script=""
  for ((i = 0; i < half; i++)); do
    read -r dx dy <<<"${WAY[${swipes[$i]}]}"
    script+="@$frame swipe 0 135 240 $((135 + dx)) $((240 + dy)) 4"$'\n'
    frame=$((frame + PER_SWIPE))
  done
  printf '%s' "$script"
  echo "$frame" >"$WORK/frame"
}

mapfile -t LEVELS < <(sed -n 's/.*"path": *"\(levels\/[^"]*\)".*/\1/p' "$ROOT/content/build.json")
rest=() midway=()
for i in "${!LEVELS[@]}"; do
  scene=$((i + 1))
  number="$(printf '%02d' "$scene")"
  title="$(sed -n 's/^title //p' "$ROOT/content/${LEVELS[$i]}" | head -n 1)"
  "$SIM" --scene "$scene" --frames "$AT_REST" --screen "$SCREEN" --shot "$AT_REST:$WORK/rest-$number.png" --out /dev/null
  rest+=(-label "$number  $title" "$WORK/rest-$number.png")

  mapfile -t swipes < <("$SIM" --scene "$scene" --solve | sed -n 's/.*"swipes":\[\([^]]*\)\].*/\1/p' | tr -d '"' | tr ',' '\n')
  midway_script "${swipes[@]}" >"$WORK/midway-$number.input"
  frame="$(cat "$WORK/frame")"
  "$SIM" --scene "$scene" --frames "$frame" --screen "$SCREEN" --input "$WORK/midway-$number.input" \
    --shot "$frame:$WORK/midway-$number.png" --out /dev/null
  midway+=(-label "$number  after $(( ${#swipes[@]} / 2 )) of ${#swipes[@]}" "$WORK/midway-$number.png")
done

mkdir -p "$OUT"
sheet() {
  montage -background '#1d1b2c' -fill '#e8e4f0' -font DejaVu-Sans -pointsize 13 "${@:2}" -tile 10x -geometry +4+4 "$1"
}
sheet "$OUT/levels-contact-sheet.png" "${rest[@]}"
sheet "$OUT/levels-midway-sheet.png" "${midway[@]}"
echo "Contact sheets of ${#LEVELS[@]} levels written to $OUT"
