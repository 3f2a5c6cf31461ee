#!/usr/bin/env bash
# Draws docs/architecture.svg from the includes as they are: one box per
# folder, grouped by floor, an arrow for every folder that includes another.
# `make docs` runs it; the picture cannot drift from the code.
set -euo pipefail
cd "$(dirname "$0")/.."

folder_of() {
  case "$1" in
    platform/backends/*) echo "$1" | cut -d/ -f1-3 ;;
    platform/*/*) echo "$1" | cut -d/ -f1-2 ;;
    platform/*) echo platform ;;
    game/*/*) echo "$1" | cut -d/ -f1-2 ;;
    game/*) echo game ;;
    *) echo "$1" | cut -d/ -f1 ;;
  esac
}

floor_of() {
  case "$1" in
    platform/math | platform/services | platform/input) echo base ;;
    platform/core) echo core ;;
    platform/backends/*) echo backends ;;
    platform | platform/*) echo engine ;;
    game | game/*) echo game ;;
    *) echo top ;;
  esac
}

edges=$(mktemp)
trap 'rm -f "$edges"' EXIT
while IFS= read -r file; do
  from=$(folder_of "$file")
  sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\)".*/\1/p' "$file" | while IFS= read -r header; do
    [ -e "$header" ] || continue
    to=$(folder_of "$header")
    if [ "$from" != "$to" ]; then echo "$from $to"; fi
  done
done < <(git ls-files 'platform/*' 'game/*' 'app/*' 'tools/*' | grep -E '\.(h|cpp)$') | sort -u > "$edges"

{
  echo 'digraph plenara {'
  echo '  rankdir=TB; node [shape=box, style="rounded,filled", fontname="DejaVu Sans", fontsize=10];'
  echo '  edge [color="#8090a0", arrowsize=0.6];'
  for floor in top game backends engine core base; do
    case $floor in
      top) colour='#f3e5f5' ;; game) colour='#e3f2fd' ;; backends) colour='#fff3e0' ;;
      engine) colour='#e8f5e9' ;; core) colour='#fffde7' ;; base) colour='#eceff1' ;;
    esac
    echo "  subgraph cluster_$floor { label=\"$floor\"; style=dashed; color=\"#b0b0b0\";"
    awk '{print $1; print $2}' "$edges" | sort -u | while IFS= read -r node; do
      if [ "$(floor_of "$node")" = "$floor" ]; then echo "    \"$node\" [fillcolor=\"$colour\"];"; fi
    done
    echo '  }'
  done
  awk '{printf "  \"%s\" -> \"%s\";\n", $1, $2}' "$edges"
  echo '}'
} > docs/architecture.dot

dot -Tsvg docs/architecture.dot -o docs/architecture.svg
echo "architecture-graph: docs/architecture.svg ($(wc -l < "$edges") folder links)"
