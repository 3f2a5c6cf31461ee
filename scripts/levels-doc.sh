#!/usr/bin/env bash
# Writes docs/levels.md from the build's level files and the solver: number,
# title, the idea of each level, its par and the states the solver visits,
# with what blind players did (docs/blind-play.csv), and draws the curve of
# the set as docs/levels-curve.svg.
#   scripts/levels-doc.sh [--sim PATH] [--check]
# --check compares instead of writing and fails when either is out of date.
set -euo pipefail
cd "$(dirname "$0")/.."
export LC_ALL=C

SIM=build/release/plenara-sim
CHECK=0
while [ $# -gt 0 ]; do
  case "$1" in
    --sim) SIM="$2"; shift 2 ;;
    --check) CHECK=1; shift ;;
    *) echo "levels-doc: unknown option '$1'" >&2; exit 2 ;;
  esac
done
if [ ! -x "$SIM" ]; then
  echo "levels-doc: $SIM not built (make build)" >&2
  exit 2
fi

# The value of a number or null field in the solver's one-line JSON.
field() { sed -n "s/.*\"$1\":\\([^,}]*\\).*/\\1/p" <<<"$2"; }

page() {
  echo "# Levels"
  echo
  echo "Every level of the build, from its file and the solver (\`bash scripts/levels-doc.sh\`"
  echo "writes this page; \`make test\` fails when it is out of date). *Par* is the fewest"
  echo "swipes that pass the level, *states* how many distinct states the solver visits"
  echo "to prove it, *branching* the new states per state it expands: the wider, the more"
  echo "a player can wander. *Blind* is what players who had never seen the levels did"
  echo "(docs/blind-play.csv): passed of played, and the median swipes and undos of those"
  echo "who played it."
  echo
  echo "![Par, states and blind players' undos per level](levels-curve.svg)"
  echo
  echo "| Level | Title | Idea | Needs | Par | States | Branching | Blind |"
  echo "| ---: | --- | --- | --- | ---: | ---: | ---: | --- |"
  local index=0
  while read -r path; do
    index=$((index + 1))
    case "$path" in *.level) ;; *) continue ;; esac
    local file="content/$path"
    local title idea needs json
    title=$(sed -n 's/^title //p' "$file" | head -n 1)
    # The heading comment, over as many comment lines as it takes.
    idea=$(awk '/^\/\//{sub(/^\/\/ */, ""); printf "%s%s", (n++ ? " " : ""), $0; next} {exit}' "$file" |
      sed 's/^Level [0-9]*: *//')
    needs=$(sed -n 's/^needs //p' "$file" | paste -sd, - | sed 's/,/, /g')
    json=$("$SIM" --content content --scene "$((index - 1))" --solve || true)
    local par states branching
    par=$(sed -n 's/^par //p' "$file" | head -n 1)
    [ "$(field solved "$json")" = "true" ] || par="no way"
    states=$(field statesVisited "$json")
    branching=$(printf '%.2f' "$(field branching "$json")")
    local blind
    blind=$(blind_cell "$((index - 1))")
    echo "| $((index - 1)) | $title | $idea | ${needs:-} | ${par:-?} | $states | $branching | $blind |"
  done < <(sed -n 's/.*"path": *"\([^"]*\)".*/\1/p' content/build.json)
}

BLIND=docs/blind-play.csv

# "passed/played, swipes S, undos U" for a level from the blind-play table.
blind_cell() {
  [ -f "$BLIND" ] || return 0
  awk -F, -v level="$1" 'NR > 1 && $1 == level {
    printf "%s/%s, swipes %s, undos %s", $3, $2, $4, $5 }' "$BLIND"
}

# The curve: three panels over the levels, par and blind undos as bars and
# the states on a log scale, read back from the page's own table.
curve() {
  awk -F'|' -v blind="$BLIND" '
    BEGIN {
      while ((getline line < blind) > 0) {
        if (++n == 1) continue
        split(line, f, ",")
        undos[f[1]] = f[5]; played[f[1]] = f[2]
      }
    }
    /^\| [0-9]+ \|/ {
      level = $2 + 0; par[level] = $6 + 0; states[level] = $7 + 0
      if (level > last) last = level
    }
    END {
      W = 960; left = 70; right = 20; panel = 150; gap = 40; top = 62
      H = top + 3 * (panel + gap) + 10
      step = (W - left - right) / last
      printf "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%d\" height=\"%d\" font-family=\"sans-serif\" font-size=\"12\">\n", W, H
      printf "<rect width=\"%d\" height=\"%d\" fill=\"white\"/>\n", W, H
      printf "<text x=\"%d\" y=\"22\" font-size=\"15\">The curve of the set: par, states and blind players\x27 undos per level</text>\n", left
      for (p = 0; p < 3; p++) {
        y0 = top + p * (panel + gap) + panel
        maxv = 0
        for (l = 1; l <= last; l++) {
          v = value(p, l)
          if (v > maxv) maxv = v
        }
        if (maxv == 0) maxv = 1
        name = p == 0 ? "Par (swipes)" : p == 1 ? "States (log scale)" : "Blind undos (median)"
        printf "<text x=\"%d\" y=\"%d\">%s</text>\n", left, y0 - panel - 6, name
        printf "<line x1=\"%d\" y1=\"%d\" x2=\"%d\" y2=\"%d\" stroke=\"#444\"/>\n", left, y0, W - right, y0
        printf "<text x=\"%d\" y=\"%d\" text-anchor=\"end\">%s</text>\n", left - 6, y0 - panel + 10, label(p, maxv)
        printf "<text x=\"%d\" y=\"%d\" text-anchor=\"end\">%s</text>\n", left - 6, y0, p == 1 ? "1" : "0"
        for (l = 1; l <= last; l++) {
          x = left + (l - 1) * step
          h = panel * value(p, l) / maxv
          colour = p == 0 ? "#3b6fb6" : p == 1 ? "#7a4fb0" : "#c0572b"
          # A level blind players did not reach has no bar; one they played
          # without an undo gets a thin grey one.
          if (p == 2 && h == 0) { h = 2; colour = "#999" }
          if (!(p == 2 && !(l in played)))
            printf "<rect x=\"%.1f\" y=\"%.1f\" width=\"%.1f\" height=\"%.1f\" fill=\"%s\"/>\n", x + 1, y0 - h, step - 2, h, colour
          if (l % 5 == 0 || l == 1)
            printf "<text x=\"%.1f\" y=\"%d\" text-anchor=\"middle\" font-size=\"10\">%d</text>\n", x + step / 2, y0 + 13, l
        }
      }
      print "</svg>"
    }
    function value(p, l) {
      if (p == 0) return par[l]
      if (p == 1) return states[l] > 1 ? log(states[l]) / log(10) : 0
      return l in undos ? undos[l] + 0 : 0
    }
    function label(p, maxv) {
      if (p == 1) return sprintf("%d", exp(maxv * log(10)) + 0.5)
      return sprintf("%g", maxv)
    }' docs/levels.md
}

if [ "$CHECK" = 1 ]; then
  if ! diff -u docs/levels.md <(page); then
    echo "levels-doc: docs/levels.md is out of date; run bash scripts/levels-doc.sh" >&2
    exit 1
  fi
  if ! diff -q docs/levels-curve.svg <(curve) >/dev/null; then
    echo "levels-doc: docs/levels-curve.svg is out of date; run bash scripts/levels-doc.sh" >&2
    exit 1
  fi
  echo "levels-doc: docs/levels.md and docs/levels-curve.svg are up to date"
else
  page >docs/levels.md
  curve >docs/levels-curve.svg
fi
