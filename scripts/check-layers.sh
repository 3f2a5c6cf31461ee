#!/usr/bin/env bash
# Fails when a file includes a header of a floor above its own (the floors are
# in docs/architecture.md) and names each wrong-way include.
#
#   base      platform/math, platform/services, platform/input
#   core      platform/core                      may include base
#   engine    platform/<other>, platform/*.cpp   may include core and base
#   backends  platform/backends                  may include all of platform/
#   game      game/                              may include game/ and platform/ but no backend
#   top       app/, tools/, tests/, bench/       may include everything
set -euo pipefail
cd "$(dirname "$0")/.."

# The floor of a file or included header, from its path.
floor_of() {
  case "$1" in
    platform/math/* | platform/services/* | platform/input/*) echo base ;;
    platform/core/*) echo core ;;
    platform/backends/*) echo backends ;;
    platform/*) echo engine ;;
    game/*) echo game ;;
    *) echo top ;;
  esac
}

# Whether a file on floor $1 may include a header on floor $2.
allowed() {
  case "$1:$2" in
    base:base) return 0 ;;
    core:base | core:core) return 0 ;;
    engine:base | engine:core | engine:engine) return 0 ;;
    backends:base | backends:core | backends:engine | backends:backends) return 0 ;;
    game:base | game:core | game:engine | game:game) return 0 ;;
    top:*) return 0 ;;
  esac
  return 1
}

bad=0
while IFS= read -r file; do
  from=$(floor_of "$file")
  [ "$from" = top ] && continue
  while IFS= read -r header; do
    to=$(floor_of "$header")
    if ! allowed "$from" "$to"; then
      echo "check-layers: $file ($from) includes $header ($to)" >&2
      bad=$((bad + 1))
    fi
  done < <(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\)".*/\1/p' "$file")
done < <(git ls-files --cached --others --exclude-standard 'platform/*.h' 'platform/*.cpp' 'game/*.h' 'game/*.cpp')

if [ "$bad" -ne 0 ]; then
  echo "check-layers: $bad include(s) point up a floor; see docs/architecture.md" >&2
  exit 1
fi
echo "check-layers: every include points down or across"
