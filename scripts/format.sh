#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Formats the C++ sources with .clang-format and gives every source file its
# licence line. With --check it changes nothing and fails when a file is off.
set -euo pipefail
cd "$(dirname "$0")/.."
check=0
[ "${1:-}" = "--check" ] && check=1

spdx="SPDX-License-Identifier: GPL-3.0-or-later"
cxx=$(git ls-files -- '*.cpp' '*.h' '*.h.in')
# Sources in other languages, each with its comment leader; data (fixtures,
# examples, golden pages) carries no licence line.
others=$(git ls-files -- 'CMakeLists.txt' '*/CMakeLists.txt' '*.cmake' '*.sh' '*.py' '.ci/run' \
                         'web/*.js' 'web/*.mjs' 'web/*.css' | grep -v '^tests/fixtures/' || true)

leader() {
    case "$1" in
        *.cpp|*.h|*.h.in|*.js|*.mjs) echo "//" ;;
        *.css) echo "/*" ;;
        *) echo "#" ;;
    esac
}

missing=()
for f in $cxx $others; do
    head -n 3 "$f" | grep -q "$spdx" && continue
    missing+=("$f")
    [ $check -eq 1 ] && continue
    lead=$(leader "$f")
    line="$lead $spdx"
    [ "$lead" = "/*" ] && line="/* $spdx */"
    # Written in a temporary file elsewhere, so that no half-made copy is ever left beside a source.
    tmp=$(mktemp)
    if head -n 1 "$f" | grep -q '^#!'; then
        { head -n 1 "$f"; echo "$line"; tail -n +2 "$f"; } > "$tmp"
    else
        { echo "$line"; cat "$f"; } > "$tmp"
    fi
    cat "$tmp" > "$f"
    rm -f "$tmp"
done

if [ $check -eq 1 ]; then
    status=0
    if [ ${#missing[@]} -gt 0 ]; then
        printf 'no licence line: %s\n' "${missing[@]}" >&2
        status=1
    fi
    clang-format --dry-run --Werror $cxx || status=1
    exit $status
fi
clang-format -i $cxx
