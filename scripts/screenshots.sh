#!/usr/bin/env bash
# Renders the README's screenshots into docs/screenshots/ with the headless
# runner: no window or display needed, the software renderer will do.
#   scripts/screenshots.sh [BUILD_DIR]   (default build/release)
set -euo pipefail

ROOT="$(cd "$(dirname "$0")/.." && pwd)"
SIM="${1:-$ROOT/build/release}/plenara-sim"
OUT="$ROOT/docs/screenshots"
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT
mkdir -p "$OUT"

# Level 3 once the camera has settled.
"$SIM" --scene 3 --frames 240 --shot "240:$OUT/level-at-rest.png" --out /dev/null

# Level 2: one swipe down and to the right walks back over the near edge;
# the shot catches the creature halfway round it.
cat > "$WORK/edge.input" <<'SCRIPT'
@200 swipe 0 200 500 330 360 6
SCRIPT
"$SIM" --scene 2 --frames 240 --input "$WORK/edge.input" --shot "211:$OUT/over-the-edge.png" --out /dev/null

# The level with one of every piece, as scene 1 of a build of its own so the
# camera stands at a level's distance: a step beside the box, then a push.
cat > "$WORK/build.json" <<JSON
{"scenes": [{"name": "Map", "path": "$ROOT/content/scenes/map.json"},
            {"name": "Pieces", "path": "$ROOT/tests/fixtures/levels/pieces.level"}]}
JSON
cat > "$WORK/push.input" <<'SCRIPT'
@200 swipe 0 300 400 180 520 6
@260 swipe 0 240 400 360 520 6
SCRIPT
"$SIM" --build "$WORK/build.json" --scene 1 --frames 280 --input "$WORK/push.input" \
  --shot "277:$OUT/box-push.png" --out /dev/null

# The heads-up controls: level 1 with its swipe hint on the runner's default
# screen, and level 7 on a 1170x2532 phone at three pixels a point whose notch
# and home bar cover 141 and 102 pixels, so the buttons sit inside the rest.
"$SIM" --scene 1 --frames 200 --shot "200:$OUT/controls-540x960.png" --out /dev/null
"$SIM" --scene 7 --frames 200 --screen 1170x2532 --device-scale 3 --safe-area 0,141,0,102 \
  --shot "200:$OUT/controls-1170x2532-notch.png" --out /dev/null

# --- the map -------------------------------------------------------------------
# The frame at which the map starts for the Nth time in a trace.
map_start() {
  grep -B2 '"text": "Levels available' "$1" | grep -o '"frame": [0-9]*' | sed -n "${2}p" | grep -o '[0-9]*'
}

# The intro's creature as its lights come on, and the camera's pull-back.
"$SIM" --scene 0 --frames 1040 --shot "200:$OUT/intro-lights.png" --shot "700:$OUT/intro-pull-back.png" --out /dev/null

# Fresh: the intro, level 1, straight back to the map with nothing completed.
echo "@1500 back" > "$WORK/back.input"
"$SIM" --scene 0 --frames 2200 --input "$WORK/back.input" --only LevelSelection --out "$WORK/fresh.json"
FRESH=$(( $(map_start "$WORK/fresh.json" 2) + 200 ))
"$SIM" --scene 0 --frames "$FRESH" --input "$WORK/back.input" --shot "$FRESH:$OUT/map-fresh.png" --out /dev/null

# Mid-journey: level 13 just opened, its line drawing itself.
echo '{"LEVEL_COMPLETED": 12, "LINES_DRAWN_TO_LEVEL": 12}' > "$WORK/journey.json"
"$SIM" --scene 0 --frames 150 --prefs "$WORK/journey.json" --shot "150:$OUT/map-journey.png" --out /dev/null

# A build of fifty levels (copies of level 1) for the views of a finished game.
{
  echo '{"scenes": [{"name": "Map", "path": "'"$ROOT"'/content/scenes/map.json"}'
  for i in $(seq 1 50); do echo ', {"name": "Level '"$i"'", "path": "'"$ROOT"'/content/levels/01.level"}'; done
  echo ']}'
} > "$WORK/fifty.json"
echo '{"LEVEL_COMPLETED": 50}' > "$WORK/done.json"
"$SIM" --build "$WORK/fifty.json" --scene 0 --frames 240 --prefs "$WORK/done.json" \
  --shot "240:$OUT/map-all-completed.png" --out /dev/null

# The ending: level 50 solved with the solver's swipes, then the map's finale
# just after the cascade and as the stars burst.
echo '{"LEVEL_COMPLETED": 49}' > "$WORK/last.json"
cp "$WORK/last.json" "$WORK/last-again.json"
"$SIM" --build "$WORK/fifty.json" --scene 50 --solve > "$WORK/solution.json"
frame=300
: > "$WORK/last.input"
for way in $(grep -o '"\(top\|bottom\)\(Left\|Right\)"' "$WORK/solution.json" | tr -d '"'); do
  case $way in
    topLeft) to="160 590" ;; topRight) to="380 590" ;; bottomRight) to="380 370" ;; bottomLeft) to="160 370" ;;
  esac
  echo "@$frame swipe 0 270 480 $to 6" >> "$WORK/last.input"
  frame=$((frame + 50))
done
"$SIM" --build "$WORK/fifty.json" --scene 50 --frames $((frame + 900)) --prefs "$WORK/last.json" \
  --input "$WORK/last.input" --only LevelSelection --out "$WORK/ending.json"
ENDING=$(map_start "$WORK/ending.json" 1)
"$SIM" --build "$WORK/fifty.json" --scene 50 --frames $((ENDING + 2240)) --prefs "$WORK/last-again.json" \
  --input "$WORK/last.input" --shot "$((ENDING + 330)):$OUT/ending-cascade.png" \
  --shot "$((ENDING + 2240)):$OUT/ending-stars.png" --out /dev/null

echo "Screenshots written to $OUT"
