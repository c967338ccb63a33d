#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the libFuzzer target with clang and runs it for the given number of
# seconds (default 30), starting from the examples and what earlier runs
# found. Fails on a crash, a sanitizer report, a broken invariant or an input
# slower than the per-input timeout; the input is kept in build/fuzz/artifacts.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-30}
build=build/fuzz
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz --target convert_fuzzer

corpus="$build/corpus"
artifacts="$build/artifacts"
mkdir -p "$corpus" "$artifacts"
cp examples/*.pas examples/*.dpr "$corpus"/

export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1}:abort_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
echo "Fuzzing the conversion for $seconds s..."
"$build/tests/fuzz/convert_fuzzer" "$corpus" \
  -dict=tests/fuzz/pascal.dict -max_len=8192 -timeout=10 -rss_limit_mb=2048 \
  -max_total_time="$seconds" -print_final_stats=1 -artifact_prefix="$artifacts/" 2>"$build/fuzz.log" || {
  status=$?
  tail -n 60 "$build/fuzz.log" >&2
  echo "Fuzzing failed (exit $status); the input is in $artifacts" >&2
  exit 1
}
grep -E "^(stat::number_of_executed_units|stat::peak_rss_mb|#[0-9]+ +DONE)" "$build/fuzz.log" || true
echo "Fuzzing found no fault."
