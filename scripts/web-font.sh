#!/usr/bin/env bash
# Cuts the interface's font down to the characters the game letters with, for
# the browser build, where the whole font would be half the download.
#
#   scripts/web-font.sh WEB_ASSETS FONT OUT
#
# WEB_ASSETS is the host's plenara-web-assets, which prints the interface's
# characters: the font is defined with exactly those (game/art/InterfaceArt),
# so no other glyph could ever be drawn, and a new line of text adds its own
# characters there. Hinting goes (the
# interface bakes distance fields from the outlines and never reads it);
# outlines, advances and kerning stay as they are.
set -euo pipefail
tool=$1 font=$2 out=$3
text=$(mktemp)
trap 'rm -f "$text"' EXIT
"$tool" --glyphs >"$text"
# Debian's fonttools lives with Debian's Python, whichever python3 is first on PATH.
/usr/bin/python3 -m fontTools.subset "$font" --text-file="$text" --output-file="$out.tmp" \
  --no-hinting --layout-features='kern' --name-IDs='0,1,2,3,4,5,6' --notdef-outline
mv "$out.tmp" "$out"
