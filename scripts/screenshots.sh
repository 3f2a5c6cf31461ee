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

echo "Screenshots written to $OUT"
