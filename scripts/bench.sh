#!/usr/bin/env bash
# Builds in Release with the benchmarks, generates the corpus, measures the
# conversion core, the command-line converter and a conversion in the window,
# and says whether each speed target is met. Exit status 1 when one is missed.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh time
build=build/bench
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELTRANO_BENCH=ON \
      -DVELTRANO_TESTS=OFF -DVELTRANO_APP=ON >/dev/null
cmake --build "$build" --target veltrano-convert veltrano_bench make_corpus window_convert_bench
convert="$build/src/cli/veltrano-convert"
corpus="$build/corpus"
pages="$build/pages"
"$build/bench/make_corpus" examples "$corpus"

status=0
echo
echo "== Conversion core (Google Benchmark) =="
"$build/bench/veltrano_bench" || status=1

verdict() { # met(0/1) text
  if [ "$1" -eq 1 ]; then echo "MET     $2"; else echo "MISSED  $2"; status=1; fi
}
# Runs the converter under /usr/bin/time; sets seconds (wall clock),
# cpu_seconds (user and system) and rss_kb (peak resident memory).
measure() {
  local report="$build/time.txt"
  /usr/bin/time -v -o "$report" "$convert" "$@" >/dev/null
  rss_kb=$(awk -F': ' '/Maximum resident set size/ {print $2}' "$report")
  seconds=$(awk -F': ' '/Elapsed \(wall clock\)/ {n = split($2, t, ":"); s = 0;
            for (i = 1; i <= n; i++) s = s * 60 + t[i]; print s}' "$report")
  cpu_seconds=$(awk -F': ' '/(User|System) time/ {s += $2} END {print s}' "$report")
}
# lines per second: lines seconds
rate() { awk -v l="$1" -v s="$2" 'BEGIN {printf "%.0f", l / (s > 0 ? s : 0.01)}'; }
lines_of() { cat "$@" | wc -l; }
bytes_of() { cat "$@" | wc -c; }

echo
echo "== veltrano-convert =="
rm -rf "$pages" && mkdir -p "$pages"

measure -d "$pages" "$corpus"/units/*.pas
units=$(ls "$corpus"/units/*.pas | wc -l)
unit_lines=$(lines_of "$corpus"/units/*.pas)
echo "$units files, $unit_lines lines on $(nproc) cores: ${seconds} s, $(rate "$unit_lines" "$seconds") lines/s"

measure -o "$pages/big.htm" "$corpus/big.pas"
big_lines=$(lines_of "$corpus/big.pas")
big_rate=$(rate "$big_lines" "$cpu_seconds")
verdict "$(( big_rate >= 1000000 ))" \
  "one file of $big_lines lines, reading and writing included: $big_rate lines per CPU second (at least 1,000,000)"
in_bytes=$(bytes_of "$corpus/big.pas")
out_bytes=$(bytes_of "$pages/big.htm")
limit_kb=$(( 4 * (in_bytes + out_bytes) / 1024 ))
verdict "$(( rss_kb < limit_kb ))" \
  "peak memory on it: $((rss_kb / 1024)) MB for $((in_bytes >> 20)) MB in and $((out_bytes >> 20)) MB out (under $((limit_kb / 1024)) MB, 4 times input plus output)"

measure -o "$pages/long_line.htm" "$corpus/long_line.pas"
verdict "$(awk -v s="$seconds" 'BEGIN {print (s < 1)}')" \
  "1 MB line of \"begin x := 'begin'; end \": ${seconds} s (under 1 s)"

measure -o "$pages/ordinary.htm" "$corpus/ordinary.pas"
ordinary=$seconds
measure -o "$pages/open_braces.htm" "$corpus/open_braces.pas"
echo "20,000 lines: ${ordinary} s ordinary, ${seconds} s with an unclosed { on every line" \
     "(too short for the clock here; the benchmark above compares them)"

echo
echo "== The window (offscreen) =="
QT_QPA_PLATFORM=offscreen "$build/bench/window_convert_bench" || status=1
exit $status
