#!/usr/bin/env bash
# Installs what is missing, builds in Release and converts the examples.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELTRANO_TESTS=OFF >/dev/null
cmake --build build/release
mkdir -p build/pages
build/release/src/cli/veltrano-convert --line-numbers -d build/pages examples/*.pas examples/*.dpr
echo "Pages written to $(pwd)/build/pages:"
ls -1 build/pages
