#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Takes the README's pictures from the programs themselves: docs/page.png (a
# page made by veltrano-convert, in Chromium), docs/pascal-rules.png (a modern
# page of a file of Free Pascal's, coloured by the Pascal rules), docs/window.png
# (the window on an example, under Xvfb) and the browser page's
# (scripts/web_screenshots.mjs). Builds in Release like scripts/run.sh.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh x11-apps netpbm imagemagick
cmake --preset release >/dev/null
cmake --build --preset release
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

build/release/src/cli/veltrano-convert -n -m 'FKind: TLabelKind;' -o "$scratch/MainForm.htm" examples/MainForm.pas
chromium --headless --no-sandbox --disable-gpu --disable-quic --no-first-run \
  --disable-background-networking --disable-component-update --disable-sync \
  --user-data-dir="$scratch/profile" --hide-scrollbars --window-size=900,760 \
  --screenshot="$(pwd)/docs/page.png" "file://$scratch/MainForm.htm" 2>/dev/null

# Lines 165 to 202 of fexpand.inc, cut from a tall picture of the page (a
# #L165 in the address leaves headless Chromium's picture blank).
build/release/src/cli/veltrano-convert --style modern -n --first-number=1 --tab-width=8 -m 'PathStart := 3;' \
  -o "$scratch/fexpand.htm" /usr/share/fpcsrc/3.2.2/rtl/inc/fexpand.inc
chromium --headless --no-sandbox --disable-gpu --disable-quic --no-first-run \
  --disable-background-networking --disable-component-update --disable-sync \
  --user-data-dir="$scratch/profile" --hide-scrollbars --window-size=900,4000 \
  --screenshot="$scratch/tall.png" "file://$scratch/fexpand.htm" 2>/dev/null
convert "$scratch/tall.png" -crop 900x684+0+2973 +repage docs/pascal-rules.png

# No window manager runs under Xvfb: the window is all there is on the black
# screen, so cropping the black away leaves the window.
cat >"$scratch/shoot.sh" <<'SHOOT'
"$1" "$2" &
sleep 5
xwd -root -silent | xwdtopnm 2>/dev/null | pnmcrop -black 2>/dev/null | pnmtopng >"$3"
kill $!
SHOOT
XDG_CONFIG_HOME=$scratch xvfb-run -a -s "-screen 0 1200x900x24" \
  bash "$scratch/shoot.sh" build/release/src/app/veltrano examples/MainForm.pas "$(pwd)/docs/window.png"
# The browser page, as a user sees it on a desktop and on a phone.
scripts/web.sh --build
node scripts/web_screenshots.mjs
echo "Wrote docs/page.png, docs/pascal-rules.png, docs/window.png, docs/web.png, docs/web-phone-source.png and docs/web-phone-page.png"
