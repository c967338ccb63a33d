#!/usr/bin/env bash
# Installs what is missing, builds with the sanitizers, fuzzes the conversion
# for a short while and runs every test through CTest.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake --preset test >/dev/null
cmake --build --preset test
scripts/fuzz.sh 30
ctest --preset test
