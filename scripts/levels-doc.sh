#!/usr/bin/env bash
# Writes docs/levels.md from the build's level files and the solver: number,
# title, the idea of each level, its par and the states the solver visits.
#   scripts/levels-doc.sh [--sim PATH] [--check]
# --check compares instead of writing and fails when the page is out of date.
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
  echo "a player can wander."
  echo
  echo "| Level | Title | Idea | Needs | Par | States | Branching |"
  echo "| ---: | --- | --- | --- | ---: | ---: | ---: |"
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
    echo "| $((index - 1)) | $title | $idea | ${needs:-} | ${par:-?} | $states | $branching |"
  done < <(sed -n 's/.*"path": *"\([^"]*\)".*/\1/p' content/build.json)
}

if [ "$CHECK" = 1 ]; then
  if ! diff -u docs/levels.md <(page); then
    echo "levels-doc: docs/levels.md is out of date; run bash scripts/levels-doc.sh" >&2
    exit 1
  fi
  echo "levels-doc: docs/levels.md is up to date"
else
  page >docs/levels.md
fi
