#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing (the tests' tools too), checks the format, builds
# with the sanitizers (the benchmarks are built too, not run), makes the Debian packages that the package test
# checks, fuzzes the conversion for a short while and runs every test
# through CTest.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
# Every file formatted and carrying its licence line.
scripts/format.sh --check
cmake --preset test >/dev/null
cmake --build --preset test
scripts/package.sh deb
scripts/fuzz.sh 30
ctest --preset test
