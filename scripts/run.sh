#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what building and running need (not the tests' tools), builds in
# Release, converts the examples with the command-line converter and starts
# the window on an example.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh --run
cmake --preset release >/dev/null
cmake --build --preset release
mkdir -p build/pages
build/release/src/cli/veltrano-convert --line-numbers -d build/pages examples/*.pas examples/*.dpr
echo "Pages of the examples, written by veltrano-convert:"
for page in build/pages/*.htm; do echo "  $(pwd)/$page"; done
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  echo "Starting Veltrano on examples/MainForm.pas..."
  exec build/release/src/app/veltrano examples/MainForm.pas
fi
cat <<MSG
There is no display here, so the window cannot open. On a desktop, start it with
  build/release/src/app/veltrano examples/MainForm.pas
Here, convert with the command-line converter, for example
  build/release/src/cli/veltrano-convert -n examples/Geometry.pas -o /tmp/Geometry.htm
MSG
