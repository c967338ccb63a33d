#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds Veltrano in the browser into web/dist (the conversion core as
# WebAssembly with Debian's emscripten, the page bundled by esbuild from npm
# packages) and serves it on localhost with Python's http.server.
#   scripts/web.sh            build, then serve on http://localhost:PORT/ (PORT=8026)
#   scripts/web.sh --build    build only (CI, the browser test)
set -euo pipefail
cd "$(dirname "$0")/.."
mode=serve
case "${1:-}" in
  --build) mode=build ;;
  "") ;;
  *) echo "usage: scripts/web.sh [--build]" >&2; exit 2 ;;
esac
scripts/install-deps.sh
# Debian's emscripten finds Debian's acorn only through NODE_PATH.
export NODE_PATH=/usr/share/nodejs
cmake --preset web >/dev/null
cmake --build --preset web --target veltrano_core
(
  cd web
  # npm ci only when the lock file changed since the last install.
  if ! cmp -s package-lock.json node_modules/.veltrano-lock; then
    npm ci --no-audit --no-fund --loglevel=error
    cp package-lock.json node_modules/.veltrano-lock
  fi
  node build.mjs ../build/web/web/core
)
[ "$mode" = build ] && exit 0
port=${PORT:-8026}
echo "Veltrano in the browser: http://localhost:$port/ (Ctrl+C ends)"
exec python3 -m http.server --bind 127.0.0.1 --directory web/dist "$port"
