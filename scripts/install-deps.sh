#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what building, testing and running need on Debian 12; quiet when all is there.
# lintian, devscripts (hardening-check), appstream, mandoc, bash-completion and
# fakeroot (when not root) check the packages in tests/install; fp-compiler,
# fp-units-fcl and fpc-source-3.2.2 are the oracle that tests/oracle compares
# the Pascal rules with.
set -euo pipefail
packages=(cmake ninja-build g++ clang libclang-rt-14-dev
          libgtest-dev libgmock-dev libbenchmark-dev
          qt6-base-dev libqt6svg6 libqscintilla2-qt6-dev libcanberra-dev xvfb xauth
          xdg-utils dpkg-dev desktop-file-utils python3 chromium fonts-liberation
          lintian devscripts appstream mandoc bash-completion fakeroot
          emscripten nodejs acl attr clang-format
          fp-compiler fp-units-fcl fpc-source-3.2.2 "$@")
# The browser page's npm packages; a Node.js that brings its own npm needs none.
command -v npm >/dev/null || packages+=(npm)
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
