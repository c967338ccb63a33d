#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the conversion core, veltrano-convert and their tests for 64-bit
# Windows with mingw-w64, runs the tests under wine, and checks that the
# Windows build makes the same pages as the Linux build, byte for byte, for
# every golden fixture and every example: the core's pages, and the
# converter's, written to files and through standard input and output.
# Installs what is missing first; needs no display and no network beyond the
# Debian archive.
#
# Build folders: build/windows (the Windows build, preset windows), build/windows-gtest
# (GoogleTest for Windows, from Debian's sources), build/windows-linux (the
# Linux build whose pages are the reference) and build/windows-wine (wine's
# prefix, kept between runs because making one takes a while).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
toolchain=$root/cmake/mingw-w64-x86_64.cmake
build=$root/build/windows
gtestBuild=$root/build/windows-gtest
linuxBuild=$root/build/windows-linux
pages=$build/pages
logs=$build/logs

started=$SECONDS
step() { printf 'windows.sh: %-44s %4ds\n' "$1" $((SECONDS - started)); }
fail() {
  echo "windows.sh: $1" >&2
  [ -n "${2:-}" ] && [ -f "$2" ] && tail -n 60 "$2" >&2
  exit 1
}

# ---- Packages ------------------------------------------------------------------
packages=(cmake ninja-build g++ googletest libgtest-dev g++-mingw-w64-x86-64-posix
          binutils-mingw-w64-x86-64 wine wine64)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  echo "Installing: ${missing[*]}" >&2
  $sudo apt-get update -qq
  # Without recommends: wine's fonts, Mono and Gecko are of no use to console programs.
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi
mkdir -p "$logs"
step "packages"

# ---- GoogleTest for Windows ----------------------------------------------------
# Debian ships GoogleTest's sources; built once with the same toolchain and
# installed into the build folder.
gtestPrefix=$gtestBuild/prefix
if [ ! -f "$gtestBuild/CMakeCache.txt" ]; then
  cmake -S /usr/src/googletest -B "$gtestBuild" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_BUILD_TYPE=Release -DBUILD_GMOCK=OFF -DCMAKE_INSTALL_PREFIX="$gtestPrefix" \
    >"$logs/gtest.log" 2>&1 || fail "GoogleTest for Windows does not configure" "$logs/gtest.log"
fi
{ cmake --build "$gtestBuild" && cmake --install "$gtestBuild"; } >"$logs/gtest.log" 2>&1 ||
  fail "GoogleTest for Windows does not build" "$logs/gtest.log"
step "GoogleTest for Windows"

# ---- The Windows build -----------------------------------------------------------
targets=(convert_tests core_page veltrano-convert cli_tests)
cmake --preset windows >"$logs/configure.log" 2>&1 ||
  fail "the Windows build does not configure" "$logs/configure.log"
cmake --build "$build" --target "${targets[@]}" >"$logs/build.log" 2>&1 ||
  fail "the Windows build fails" "$logs/build.log"
step "Windows build (${targets[*]})"

# The programs must run without the compiler's DLLs beside them.
for exe in "$build"/tests/*.exe "$build"/tests/*/*.exe "$build"/src/cli/*.exe; do
  [ -f "$exe" ] || continue
  if x86_64-w64-mingw32-objdump -p "$exe" | grep -iE 'DLL Name: (libstdc|libgcc|libwinpthread)'; then
    fail "$(basename "$exe") needs a DLL of the compiler's runtime"
  fi
done

# ---- The Linux build whose pages are the reference -------------------------------
linuxTargets=(core_page veltrano-convert)
cmake -S . -B "$linuxBuild" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELTRANO_APP=OFF \
  >"$logs/linux-configure.log" 2>&1 || fail "the Linux build does not configure" "$logs/linux-configure.log"
cmake --build "$linuxBuild" --target "${linuxTargets[@]}" >"$logs/linux-build.log" 2>&1 ||
  fail "the Linux build fails" "$logs/linux-build.log"
step "Linux build (${linuxTargets[*]})"

# ---- Wine --------------------------------------------------------------------------
# A private prefix, no display, no debug chatter. The server is kept up for the
# whole run so that every program after the first starts quickly, and ended
# with the script. Its services inherit the descriptors of the run that starts
# them, so that run writes to /dev/null: a pipe would never close.
export WINEPREFIX=$root/build/windows-wine WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
unset DISPLAY WAYLAND_DISPLAY
mkdir -p "$WINEPREFIX"
wineserver -p >/dev/null 2>&1 </dev/null || fail "wineserver does not start"
trap 'wineserver -k >/dev/null 2>&1 || true' EXIT
wine wineboot --init >/dev/null 2>&1 </dev/null || fail "wine does not start"
step "wine prefix"

# ---- Tests under wine -----------------------------------------------------------
# In a console, which the converter's Ctrl+C test needs: script gives wine a
# terminal to make one of. Without a terminal to be had, the tests run as
# they are and that test is skipped.
inConsole=()
script -qec true /dev/null </dev/null >/dev/null 2>&1 && inConsole=(script -qec)
runTests() { # PATH/NAME.exe; the output goes to the log
  local name=${1##*/}
  local log=$logs/${name%.exe}.log
  local command="wine '$build/tests/$1' --gtest_brief=1 >'$log' 2>&1"
  if [ ${#inConsole[@]} -gt 0 ]; then
    "${inConsole[@]}" "$command" /dev/null </dev/null >/dev/null
  else
    bash -c "$command" </dev/null
  fi || fail "$name fails under wine" "$log"
  grep -h '^\[  \(PASSED\|SKIPPED\) ' "$log" | sed "s/^/windows.sh: ${name%.exe}: /"
}
runTests convert_tests.exe
runTests cli/cli_tests.exe
step "tests under wine"

# ---- Same pages on both systems -------------------------------------------------
inputs=(tests/fixtures/golden/*.pas examples/*)
compare() { # what: the two folders hold a page for every input and the same bytes
  local mismatches=0 page
  for page in "$pages/$1/linux"/*; do
    if ! cmp -s "$page" "$pages/$1/windows/${page##*/}"; then
      echo "windows.sh: $1: ${page##*/} differs from the Linux build's page" >&2
      mismatches=$((mismatches + 1))
    fi
  done
  local made
  made=$(find "$pages/$1/linux" -type f | wc -l)
  [ "$made" -eq ${#inputs[@]} ] || fail "$1: $made pages for ${#inputs[@]} inputs"
  [ "$mismatches" -eq 0 ] || fail "$1: $mismatches of $made pages differ"
  echo "windows.sh: $1: $made pages, the same on Windows as on Linux"
}

rm -rf "$pages"
mkdir -p "$pages/core/linux" "$pages/core/windows"
"$linuxBuild/tests/core_page" "$pages/core/linux" "${inputs[@]}"
wine "$build/tests/core_page.exe" "$pages/core/windows" "${inputs[@]}" >"$logs/core_page.log" 2>&1 </dev/null ||
  fail "core_page.exe fails under wine" "$logs/core_page.log"
compare core

# The same inputs through veltrano-convert, as its user runs it: from the
# file's folder, with the fixture's options, and once more through standard
# input and output, which must pass CR LF unchanged.
convertAll() { # SYSTEM PAGES-FOLDER-AS-THE-PROGRAM-NAMES-IT COMMAND...
  local system=$1 out=$2 input name args
  shift 2
  mkdir -p "$pages/convert/$system" "$pages/stdio/$system"
  : >"$logs/convert-$system.log"
  for input in "${inputs[@]}"; do
    name=${input##*/}
    args=()
    [[ $name == *.numbered* ]] && args+=(-n)
    [ -f "${input%.*}.marks" ] && args+=(--marks-file "${name%.*}.marks")
    (cd "${input%/*}" && "$@" "${args[@]}" -o "$out/$name.htm" "$name") \
      2>>"$logs/convert-$system.log" || fail "veltrano-convert on $system fails on $input"
    (cd "${input%/*}" && "$@" "${args[@]}" - <"$name" >"$pages/stdio/$system/$name.htm") \
      2>>"$logs/convert-$system.log" || fail "veltrano-convert on $system fails on $input through standard input"
  done
}
convertAll linux "$pages/convert/linux" "$linuxBuild/src/cli/veltrano-convert"
convertAll windows "$(winepath -w "$pages/convert/windows")" wine "$build/src/cli/veltrano-convert.exe"
compare convert
compare stdio
step "pages compared"
