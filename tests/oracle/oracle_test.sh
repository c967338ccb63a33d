#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Usage: oracle_test.sh FPC COMPARE WORKDIR SOURCE_ROOT
# Builds the token dumper, then compares the Pascal scanner with it on every
# Pascal file under SOURCE_ROOT, in two halves at once (two cores).
set -euo pipefail
fpc=$1 compare=$2 work=$3 root=$4
here=$(cd "$(dirname "$0")" && pwd)
mkdir -p "$work"
"$fpc" -O2 -FU"$work" -o"$work/token_dump" "$here/token_dump.pas" >"$work/fpc.log" || { cat "$work/fpc.log"; exit 1; }
find "$root" -type f \( -iname '*.pas' -o -iname '*.pp' -o -iname '*.inc' -o -iname '*.lpr' -o -iname '*.dpr' \) |
  LC_ALL=C sort >"$work/files"
rm -f "$work"/half.*
split -n r/2 "$work/files" "$work/half."
status=0
for half in "$work"/half.??; do
  ("$work/token_dump" <"$half" | "$compare" >"$half.out") &
done
for job in $(jobs -p); do wait "$job" || status=1; done
cat "$work"/half.??.out | grep -v '^FILES\|^EXPLAINED' || true
# The explained differences and the counts of both halves, added up.
cat "$work"/half.??.out | awk '
  /^EXPLAINED/ { n = $2; $1 = $2 = $3 = ""; why[substr($0, 4)] += n }
  /^FILES/ { for (i = 2; i < NF; i += 2) count[$i] += $(i + 1); }
  END {
    for (w in why) printf "explained %d times: %s\n", why[w], w
    printf "files %d: equal %d, equal but for explained differences %d, differing %d (the oracle stopped at an error in %d)\n",
      count["files"], count["equal"], count["explained"], count["differing"], count["stopped"]
  }'
exit $status
