#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Makes the release files, each as its own step:
#   scripts/package.sh [deb]   the Debian packages, built with Debian's hardened
#                              flags (preset package): build/package/veltrano-convert_<version>_<arch>.deb
#                              and build/package/veltrano_<version>_<arch>.deb
#   scripts/package.sh windows veltrano-convert for 64-bit Windows (preset windows) as
#                              build/package/veltrano-convert-<version>-windows-x86_64.zip:
#                              the program (it needs no DLL beside it), the README, the
#                              licence and the man page as text
set -euo pipefail
cd "$(dirname "$0")/.."
step=${1:-deb}

version() { sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$1/CMakeCache.txt"; }

case $step in
deb)
  scripts/install-deps.sh
  cmake --preset package >/dev/null
  cmake --build --preset package
  rm -f build/package/*.deb
  (cd build/package && cpack -G DEB >/dev/null)
  ls -1 "$(pwd)"/build/package/*.deb
  ;;
windows)
  scripts/install-deps.sh g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 groff-base
  # The build folder of scripts/windows.sh, without its tests (they need
  # GoogleTest built for Windows, which that script makes).
  windows=build/windows-package
  cmake --preset windows -B "$windows" -DVELTRANO_TESTS=OFF >/dev/null
  cmake --build "$windows" --target veltrano-convert
  version=$(version "$windows")
  name=veltrano-convert-$version
  stage=build/package/windows
  rm -rf "$stage" && mkdir -p "$stage/$name"
  x86_64-w64-mingw32-strip -o "$stage/$name/veltrano-convert.exe" "$windows/src/cli/veltrano-convert.exe"
  # Text with CR LF, as Windows editors expect; the man page without
  # hyphenation or typewriter emphasis.
  sed 's/$/\r/' README.md >"$stage/$name/README.md"
  sed 's/$/\r/' LICENSE >"$stage/$name/LICENSE.txt"
  sed "s/@PROJECT_VERSION@/$version/" packaging/veltrano-convert.1.in |
    groff -man -rHY=0 -Tutf8 -P-cbou | sed 's/$/\r/' >"$stage/$name/veltrano-convert.txt"
  zip=$(pwd)/build/package/$name-windows-x86_64.zip
  rm -f "$zip"
  (cd "$stage" && cmake -E tar cf "$zip" --format=zip "$name")
  echo "$zip"
  ;;
*)
  echo "usage: scripts/package.sh [deb|windows]" >&2
  exit 2
  ;;
esac
