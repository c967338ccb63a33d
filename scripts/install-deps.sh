#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing on Debian 12; quiet when all is there.
#   scripts/install-deps.sh --run [PACKAGE]...  what building and running need (scripts/run.sh)
#   scripts/install-deps.sh [PACKAGE]...        that and what the tests need (scripts/test.sh and the others)
# The tests' share, about 1.3 GB, is the browser page's toolchain (emscripten,
# Node.js), Chromium, the sanitizers' and fuzzer's clang, GoogleTest and
# Google Benchmark, Xvfb, what checks the packages in tests/install:
# lintian, devscripts (hardening-check), appstream, mandoc, bash-completion
# and fakeroot (when not root), and the oracle that tests/oracle compares the
# Pascal rules with: fp-compiler, fp-units-fcl and fpc-source-3.2.2.
set -euo pipefail
packages=(cmake ninja-build g++ qt6-base-dev libqt6svg6 libqscintilla2-qt6-dev libcanberra-dev xdg-utils
          qt6-tools-dev qt6-l10n-tools qt6-translations-l10n)
if [ "${1:-}" = --run ]; then
  shift
else
  packages+=(clang libclang-rt-14-dev libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth
             dpkg-dev desktop-file-utils python3 chromium fonts-liberation
             lintian devscripts appstream mandoc bash-completion fakeroot
             emscripten nodejs acl attr clang-format
             fp-compiler fp-units-fcl fpc-source-3.2.2)
  # The browser page's npm packages; a Node.js that brings its own npm needs none.
  command -v npm >/dev/null || packages+=(npm)
fi
packages+=("$@")
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
echo "Installing: ${missing[*]}" >&2
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
