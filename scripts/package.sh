#!/usr/bin/env bash
# Builds in Release and makes the Debian package build/package/veltrano_<version>_<arch>.deb.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake --preset package >/dev/null
cmake --build --preset package
(cd build/package && cpack -G DEB >/dev/null)
ls -1 "$(pwd)"/build/package/veltrano_*.deb
