#!/usr/bin/env bash
# Builds in Release and makes the Debian package build/package/veltrano_<version>_<arch>.deb,
# and veltrano-convert for 64-bit Windows as build/package/veltrano-convert-<version>-windows-x86_64.zip:
# the program (it needs no DLL beside it), the README and the man page as text.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 groff-base
cmake --preset package >/dev/null
cmake --build --preset package
(cd build/package && cpack -G DEB >/dev/null)
ls -1 "$(pwd)"/build/package/veltrano_*.deb

# ---- veltrano-convert for Windows ------------------------------------------------
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' build/package/CMakeCache.txt)
windows=build/package-windows
cmake -S . -B "$windows" -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
  -DCMAKE_BUILD_TYPE=Release -DVELTRANO_APP=OFF -DVELTRANO_TESTS=OFF >/dev/null
cmake --build "$windows" --target veltrano-convert
name=veltrano-convert-$version
stage=build/package/windows
rm -rf "$stage" && mkdir -p "$stage/$name"
x86_64-w64-mingw32-strip -o "$stage/$name/veltrano-convert.exe" "$windows/src/cli/veltrano-convert.exe"
# Text with CR LF, as Windows editors expect; the man page without
# hyphenation or typewriter emphasis.
sed 's/$/\r/' README.md >"$stage/$name/README.md"
groff -man -rHY=0 -Tutf8 -P-cbou build/package/man/veltrano-convert.1 | sed 's/$/\r/' >"$stage/$name/veltrano-convert.txt"
zip=$(pwd)/build/package/$name-windows-x86_64.zip
rm -f "$zip"
(cd "$stage" && cmake -E tar cf "$zip" --format=zip "$name")
echo "$zip"
