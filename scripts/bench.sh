#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds in Release with the benchmarks, generates the corpus, measures the
# conversion core, the command-line converter (against its peers GNU enscript
# and KDE's kate-syntax-highlighter on real files: Free Pascal's RTL, fcl
# and compiler sources, each joined) and a conversion in the window, and says whether each target
# is met. Exit status 1 when one is not.
set -euo pipefail
cd "$(dirname "$0")/.."
# time: peak memory; enscript and kate-syntax-highlighter: the peers; the
# Free Pascal sources: the real files.
scripts/install-deps.sh time enscript libkf5syntaxhighlighting-tools fpc-source-3.2.2
build=build/bench
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELTRANO_BENCH=ON \
      -DVELTRANO_TESTS=OFF -DVELTRANO_APP=ON >/dev/null
cmake --build "$build" --target veltrano-convert veltrano_bench make_corpus window_convert_bench keystroke_bench
convert="$build/src/cli/veltrano-convert"
corpus="$build/corpus"
pages="$build/pages"
"$build/bench/make_corpus" examples "$corpus"

status=0
echo
echo "== Conversion core (Google Benchmark) =="
"$build/bench/veltrano_bench" || status=1

verdict() { # met(0/1) text
  if [ "$1" -eq 1 ]; then echo "MET      $2"; else echo "NOT MET  $2"; status=1; fi
}
# Runs a command under /usr/bin/time; sets seconds (wall clock), cpu_seconds
# (user and system) and rss_kb (peak resident memory).
measure_cmd() {
  local report="$build/time.txt"
  /usr/bin/time -v -o "$report" "$@" >/dev/null 2>"$build/stderr.txt"
  rss_kb=$(awk -F': ' '/Maximum resident set size/ {print $2}' "$report")
  seconds=$(awk -F': ' '/Elapsed \(wall clock\)/ {n = split($2, t, ":"); s = 0;
            for (i = 1; i <= n; i++) s = s * 60 + t[i]; print s}' "$report")
  cpu_seconds=$(awk -F': ' '/(User|System) time/ {s += $2} END {print s}' "$report")
}
measure() { measure_cmd "$convert" "$@"; }
# The wall-clock seconds of one run, to the microsecond; the shell's own
# clock, so that no process started to read it is counted in.
wall() {
  local t0 t1
  t0=${EPOCHREALTIME/[.,]/}
  "$@" >/dev/null 2>&1
  t1=${EPOCHREALTIME/[.,]/}
  awk -v us=$((t1 - t0)) 'BEGIN {printf "%.4f", us / 1e6}'
}
# The best of runs: best RUNS command...; a busy machine only ever adds time.
best() {
  local runs=$1 b="" t
  shift
  for ((r = 0; r < runs; r++)); do
    t=$(wall "$@")
    b=$(awk -v a="$b" -v t="$t" 'BEGIN {print (a == "" || t < a) ? t : a}')
  done
  echo "$b"
}
# The processor time (user and system, to the millisecond) of one run.
cpu_of() {
  local TIMEFORMAT='%3U %3S'
  { time "$@" >/dev/null 2>&1; } 2>&1 | awk '{print $1 + $2}'
}
# The median of numbers, one per line.
median() { sort -g | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }
lt() { awk -v a="$1" -v b="$2" 'BEGIN {print (a < b) ? 1 : 0}'; }
le() { awk -v a="$1" -v b="$2" 'BEGIN {print (a <= b) ? 1 : 0}'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN {printf "%.1f", a / (b > 0 ? b : 0.0001)}'; }
# lines per second: lines seconds
rate() { awk -v l="$1" -v s="$2" 'BEGIN {printf "%.0f", l / (s > 0 ? s : 0.01)}'; }
lines_of() { cat "$@" | wc -l; }
bytes_of() { cat "$@" | wc -c; }
mb() { awk -v b="$1" 'BEGIN {printf "%.1f", b / 1048576}'; }

echo
echo "== The browser page on a 50 MB file =="
scripts/web.sh --build >/dev/null
if node tests/web/large_in_browser.mjs --web web --frame-budget 100; then
  verdict 1 "no task over 100 ms on the page's thread after any action"
else
  verdict 0 "no task over 100 ms on the page's thread after any action"
fi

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

measure -o "$pages/ordinary.htm" "$corpus/ordinary.pas"
ordinary=$seconds
measure -o "$pages/open_braces.htm" "$corpus/open_braces.pas"
echo "20,000 lines: ${ordinary} s ordinary, ${seconds} s with an unclosed { on every line" \
     "(too short for the clock here; the benchmark above compares them)"

echo
echo "== veltrano-convert against its peers, on real files =="
# Free Pascal sources joined, from folders the converter was not tuned on as
# well as the run-time library: each about 4 MB.
fpc=/usr/share/fpcsrc/3.2.2
# Joins whole files, in name order, while the join stays within limit bytes.
join_upto() { # limit file...
  local limit=$1 total=0 size f
  shift
  for f in "$@"; do
    size=$(stat -c %s "$f")
    if [ $((total + size)) -gt "$limit" ] && [ "$total" -gt 0 ]; then break; fi
    cat "$f"
    total=$((total + size))
  done
}
real="$build/rtl.pas"
(cd "$fpc/rtl" && LC_ALL=C cat inc/*.inc inc/*.pp objpas/*.pp objpas/*.inc unix/*.pp unix/*.inc \
                              linux/*.pp linux/*.inc) > "$real"
(cd "$fpc/packages" && LC_ALL=C join_upto 4194304 fcl-*/src/*.pp fcl-*/src/*.inc) > "$build/fcl.pas"
(cd "$fpc/compiler" && LC_ALL=C join_upto 4194304 *.pas *.inc) > "$build/compiler.pas"
smaller() { awk -v a="$1" -v t="$2" 'BEGIN {print (a == "" || t < a) ? t : a}'; }
for join in rtl fcl compiler; do
  file="$build/$join.pas"
  ours=""; ens=""; kate=""
  # Side by side: each round runs every program, so that a busy moment hits them alike.
  for round in 1 2 3 4 5 6 7; do
    ours=$(smaller "$ours" "$(wall "$convert" -o "$pages/$join.htm" "$file")")
    ens=$(smaller "$ens" "$(wall enscript -q --highlight=pascal --language=html --color -o "$pages/$join.enscript.html" "$file")")
    if [ "$join" = rtl ]; then
      kate=$(smaller "$kate" "$(wall kate-syntax-highlighter -s Pascal -o "$pages/$join.kate.html" "$file")")
    fi
  done
  echo "$join: $(lines_of "$file") lines ($(mb "$(bytes_of "$file")") MB), whole process, best of 7:" \
       "veltrano-convert ${ours} s, enscript ${ens} s${kate:+, kate-syntax-highlighter ${kate} s}"
  verdict "$(awk -v e="$ens" -v o="$ours" 'BEGIN {print (e >= 8 * o) ? 1 : 0}')" \
    "$join: at least 8 times as fast as enscript (the goal 10): $(ratio "$ens" "$ours") times"
  if [ -n "$kate" ]; then
    fastest=$(awk -v e="$ens" -v k="$kate" 'BEGIN {print (e < k) ? e : k}')
    verdict "$(awk -v f="$fastest" -v o="$ours" 'BEGIN {print (f >= 5 * o) ? 1 : 0}')" \
      "$join: at least 5 times as fast as the fastest peer: $(ratio "$fastest" "$ours") times" \
      "($(ratio "$kate" "$ours") times kate-syntax-highlighter)"
  fi
done

echo
echo "== The Pascal rules against the classic ones, on the same joins =="
# The same page style, so that only the rules differ; side by side, as above.
for join in rtl fcl compiler; do
  file="$build/$join.pas"
  classic=""; pascal=""
  for round in 1 2 3 4 5 6 7; do
    classic=$(smaller "$classic" "$(wall "$convert" -o "$pages/$join.htm" "$file")")
    pascal=$(smaller "$pascal" "$(wall "$convert" --rules=pascal -o "$pages/$join.pascal.htm" "$file")")
  done
  verdict "$(awk -v p="$pascal" -v c="$classic" 'BEGIN {print (p <= 1.1 * c) ? 1 : 0}')" \
    "$join: the Pascal rules within 10 % of the classic ones: ${pascal} s against ${classic} s"
done

# A million lines: ten copies of the real file.
million="$build/rtl10.pas"
for i in 1 2 3 4 5 6 7 8 9 10; do cat "$real"; done > "$million"
measure -o "$pages/rtl10.htm" "$million"
verdict "$(( rss_kb < 32 * 1024 ))" \
  "$(lines_of "$million") lines without marks: peak memory $((rss_kb / 1024)) MB (under 32 MB), ${seconds} s"
marks="$build/marks2.txt"
printf 'begin\nprocedure\n' > "$marks"
measure --marks-file "$marks" -o "$pages/rtl10m.htm" "$million"
in_bytes=$(bytes_of "$million")
out_bytes=$(bytes_of "$pages/rtl10m.htm")
limit_kb=$(( 2 * (in_bytes + out_bytes) / 1024 ))
verdict "$(( rss_kb < limit_kb ))" \
  "the same with marks: peak memory $((rss_kb / 1024)) MB (under $((limit_kb / 1024)) MB, twice input plus output)"

# The 1 MB line of "begin x := 'begin'; end ".
long_line=$(best 5 "$convert" -o "$pages/long_line.htm" "$corpus/long_line.pas")
verdict "$(le "$long_line" 0.02)" "1 MB line of \"begin x := 'begin'; end \": ${long_line} s, whole process (at most 0.02 s)"

# 1,000 marks, spread over the first 4 MB of the real file.
four="$build/rtl4.pas"
head -c 4194304 "$real" | sed '$d' > "$four"
marks="$build/marks1000.txt"
candidates=$(awk 'length($0) >= 12 && !seen[$0]++' "$four" | wc -l)
awk 'length($0) >= 12 && !seen[$0]++' "$four" |
  awk -v step=$((candidates / 1000)) 'NR % step == 0 && n++ < 1000 {sub(/^[ \t]+/, ""); print}' > "$marks"
many=$(best 5 "$convert" --marks-file "$marks" -o "$pages/rtl4m.htm" "$four")
verdict "$(le "$many" 0.08)" \
  "$(wc -l < "$marks") marks on $(mb "$(bytes_of "$four")") MB: ${many} s, whole process (at most 0.08 s)"

# 200,000 marks on 22 MB: short passages spread over the file, so many that
# the time must not grow with their number.
rtl22="$build/rtl22.pas"
: > "$rtl22"
while [ "$(bytes_of "$rtl22")" -lt 23068672 ]; do cat "$real" >> "$rtl22"; done
head -c 23068672 "$rtl22" | sed '$d' > "$rtl22.cut" && mv "$rtl22.cut" "$rtl22"
marks="$build/marks200k.txt"
awk 'length($0) >= 6 {sub(/^[ \t]+/, ""); print substr($0, 1, 6 + NR % 20)}' "$rtl22" | awk '!seen[$0]++' |
  head -n 200000 > "$marks"
many=$(best 1 "$convert" --marks-file "$marks" -o "$pages/rtl22m.htm" "$rtl22")
verdict "$(lt "$many" 5)" \
  "$(wc -l < "$marks") marks on $(mb "$(bytes_of "$rtl22")") MB: ${many} s, whole process (under 5 s)"

# One line dense with reserved words, and four times as much: time grows with
# the line, memory stays within 3 times input plus output.
dense="$build/dense1.pas"; dense4="$build/dense4.pas"
{ yes 'begin if x then y else end; ' || true; } | head -c 8388608 | tr -d '\n' > "$dense"
for i in 1 2 3 4; do cat "$dense"; done > "$dense4"
measure -o "$pages/dense1.htm" "$dense"
r1=$rss_kb
measure -o "$pages/dense4.htm" "$dense4"
r4=$rss_kb
# Side by side, the ratio of each pair: a busy moment hits both runs of a
# pair alike, and the median keeps one lucky or unlucky pair out.
pairs="$build/dense_pairs.txt"
: > "$pairs"
for round in 1 2 3 4 5 6 7 8 9; do
  a=$(cpu_of "$convert" -o "$pages/dense1.htm" "$dense")
  b=$(cpu_of "$convert" -o "$pages/dense4.htm" "$dense4")
  echo "$a $b" >> "$pairs"
done
t1=$(awk '{print $1}' "$pairs" | median)
t4=$(awk '{print $2}' "$pairs" | median)
growth=$(awk '{printf "%.4f\n", $2 / ($1 > 0 ? $1 : 0.001)}' "$pairs" | median)
verdict "$(lt "$growth" 4.6)" \
  "a line dense with reserved words, $(mb "$(bytes_of "$dense")") MB and 4 times as much: ${t1} s and ${t4} s of CPU (medians of 9 pairs), $(ratio "$growth" 1) times (the pairs' median; linear: under 4.6)"
in_bytes=$(bytes_of "$dense4")
out_bytes=$(bytes_of "$pages/dense4.htm")
limit_kb=$(( 3 * (in_bytes + out_bytes) / 1024 ))
verdict "$(( r1 < limit_kb / 4 && r4 < limit_kb ))" \
  "peak memory on them: $((r1 / 1024)) MB and $((r4 / 1024)) MB (the larger under $((limit_kb / 1024)) MB, 3 times input plus output)"

# Lines that each give a page many times their size: one of only "{" (a
# comment's tags behind every byte) and one of tabs shown 64 columns wide.
# Time grows with the line, memory stays within 4 times input plus output.
single_line() { # name what bytes command-to-make-one-line converter-options...
  local name=$1 what=$2 bytes=$3 make=$4 f1 f4 r a b pairs growth in_bytes out_bytes limit_kb
  shift 4
  f1="$build/$name.1.pas"; f4="$build/$name.4.pas"
  { eval "$make" || true; } | head -c "$bytes" > "$f1"
  for i in 1 2 3 4; do cat "$f1"; done > "$f4"
  measure "$@" -o "$pages/$name.4.htm" "$f4"
  r=$rss_kb
  pairs="$build/${name}_pairs.txt"
  : > "$pairs"
  for round in 1 2 3 4 5; do
    a=$(cpu_of "$convert" "$@" -o "$pages/$name.1.htm" "$f1")
    b=$(cpu_of "$convert" "$@" -o "$pages/$name.4.htm" "$f4")
    echo "$a $b" >> "$pairs"
  done
  growth=$(awk '{printf "%.4f\n", $2 / ($1 > 0 ? $1 : 0.001)}' "$pairs" | median)
  verdict "$(lt "$growth" 4.6)" \
    "$what: a line of $(mb "$bytes") MB and 4 times as much: $(awk '{print $1}' "$pairs" | median) s and $(awk '{print $2}' "$pairs" | median) s of CPU, $(ratio "$growth" 1) times (the pairs' median; linear: under 4.6)"
  in_bytes=$(bytes_of "$f4")
  out_bytes=$(bytes_of "$pages/$name.4.htm")
  limit_kb=$(( 4 * (in_bytes + out_bytes) / 1024 ))
  verdict "$(( r < limit_kb ))" \
    "$what: peak memory $((r / 1024)) MB for $(mb "$in_bytes") MB in and $(mb "$out_bytes") MB out (under $((limit_kb / 1024)) MB, 4 times input plus output)"
  rm -f "$f1" "$f4" "$pages/$name".*.htm
}
single_line braces "only {" 5242880 "yes '{' | tr -d '\\n'"
single_line tabs "tabs at --tab-width=64" 2621440 "yes \$'\\t' | tr -d '\\n'" --tab-width=64

echo
echo "== Keystrokes in the coloured editor (offscreen) =="
# The benchmark prints its figures and a line per target; the targets are
# judged here, from those lines' figures, like the others.
keys="$build/keystrokes.txt"
QT_QPA_PLATFORM=offscreen "$build/bench/keystroke_bench" >"$keys" 2>&1 || true
grep -v -E '^(MET|MISSED) |^QStandardPaths' "$keys" || true
# The milliseconds the benchmark gives for what; empty when it gives none.
keys_ms() {
  awk -v what="$1: " 'i = index($0, what) {print substr($0, i + length(what)) + 0; exit}' "$keys"
}
under() { if [ -n "$1" ]; then lt "$1" "$2"; else echo 0; fi; }
median=$(keys_ms "a key at 100,000 lines (median)")
slowest=$(keys_ms "a key at 100,000 lines (slowest)")
brace=$(keys_ms "a \"{\" at the top of 1,000,000 lines, the longest hold")
verdict "$(under "$median" 3)" "a key at 100,000 lines: ${median:-?} ms (median of 41, under 3 ms)"
verdict "$(under "$slowest" 16)" "a key at 100,000 lines: ${slowest:-?} ms (the slowest, under 16 ms)"
verdict "$(under "$brace" 50)" \
  "a \"{\" at the top of 1,000,000 lines: the event loop held ${brace:-?} ms (under 50 ms)"

echo
echo "== Settings =="
# A settings file of 800,000 keys: what a start and a close read and write
# takes beyond the time Qt needs to read the file at all.
settings="$build/settings.txt"
QT_QPA_PLATFORM=offscreen "$build/bench/settings_bench" >"$settings" 2>&1 || true
grep -v -E '^(MET|MISSED) |^QStandardPaths' "$settings" || true
beyond=$(sed -n 's/.*, \([0-9.-]*\) s beyond Qt.*/\1/p' "$settings")
verdict "$(under "$beyond" 1)" \
  "the settings of a start and a close on a file of 800,000 keys: ${beyond:-?} s beyond Qt's reading it and the same values (under 1 s)"

echo
echo "== The window (offscreen) =="
# The real file and its ten copies, opened as File > Open opens them and
# converted; best of runs for the times, the largest peak for memory.
# Each figure is the best of the runs; memory the largest peak.
window_runs() { # file runs
  local doc=$1 runs=$2 out="$build/window.txt" r name value
  failed=""; peak=0
  declare -gA fig=()
  smaller() { awk -v a="$1" -v b="$2" 'BEGIN {print (a == "" || b < a) ? b : a}'; }
  for ((r = 0; r < runs; r++)); do
    if ! QT_QPA_PLATFORM=offscreen /usr/bin/time -v -o "$build/time.txt" \
         "$build/bench/window_convert_bench" "$doc" >"$out" 2>"$build/stderr.txt"; then
      failed=$(grep -v XDG_RUNTIME_DIR "$build/stderr.txt" | head -1)
      return
    fi
    while IFS=': ' read -r name value; do
      fig[$name]=$(smaller "${fig[$name]:-}" "$value")
    done <"$out"
    rss_kb=$(awk -F': ' '/Maximum resident set size/ {print $2}' "$build/time.txt")
    peak=$(( rss_kb > peak ? rss_kb : peak ))
  done
}
window_verdict() { # figure target text
  verdict "$(lt "${fig[$1]:-999}" "$2")" "$3: ${fig[$1]:-?} s (under $2 s)"
}

window_runs "$real" 3
if [ -n "$failed" ]; then verdict 0 "the window on $(basename "$real"): $failed"; else
  window_verdict load 0.15 "${fig[lines]} lines: open, to the first painted screen"
  window_verdict convert 0.4 "${fig[lines]} lines: Convert, from the command to \"Done.\""
fi

window_runs "$million" 1
if [ -n "$failed" ]; then verdict 0 "the window on $(basename "$million"): $failed"; else
  window_verdict load 1 "${fig[lines]} lines: open, to the first painted screen"
  window_verdict convert 3 "${fig[lines]} lines: Convert, from the command to \"Done.\""
  window_verdict stall 0.5 "${fig[lines]} lines: Convert, the longest the window went unanswered"
  window_verdict undo 2 "${fig[lines]} lines: Undo of the conversion"
  window_verdict saveas 1 "${fig[lines]} lines: Save As"
  window_verdict end 0.1 "${fig[lines]} lines: the editor moves to the end of the page"
  verdict "$(( peak < 600 * 1024 ))" \
    "${fig[lines]} lines: peak memory after open, convert, undo: $((peak / 1024)) MB (under 600 MB)"
fi

# One long line: 1 MB and 20 MB of a line of Pascal without a break, of one
# statement repeated, and of real code (the joins' lines joined by blanks),
# whose words are too many for any cache of them.
for kind in repeated real; do
  for size in 1 20; do
    single="$build/single$size-$kind.pas"
    if [ "$kind" = repeated ]; then
      { yes 'x := Foo(x, 1); { note } ' || true; } | head -c $((size * 1048576)) | tr -d '\n' > "$single"
    else
      { cat "$real" "$build/fcl.pas" "$build/compiler.pas" "$real" | tr '\r\n' '  ' || true; } |
        head -c $((size * 1048576)) > "$single"
    fi
    line="a $size MB line of $([ "$kind" = repeated ] && echo "one statement repeated" || echo "real code")"
    window_runs "$single" 1
    if [ -n "$failed" ]; then verdict 0 "the window on $line: $failed"; continue; fi
    if [ "$size" -eq 1 ]; then
      window_verdict load 1 "$line: open, to the first painted screen"
      verdict "$(lt "${fig[idle]:-999}" 2)" "$line: the idle window takes ${fig[idle]:-?} % of a processor (about 0 %)"
      echo "         $line: Convert ${fig[convert]:-?} s, the editor moves to the end of the page ${fig[end]:-?} s"
    else
      window_verdict load 5 "$line: open, to the first painted screen"
      window_verdict answer 0.1 "$line: then the menus answer"
      verdict "$(lt "${fig[idle]:-999}" 2)" "$line: the idle window takes ${fig[idle]:-?} % of a processor (about 0 %)"
      window_verdict stall 0.5 "$line: Convert, the longest the window went unanswered"
      echo "         $line: Convert ${fig[convert]:-?} s, the editor moves to the end of the page ${fig[end]:-?} s," \
           "Undo ${fig[undo]:-?} s, Save As ${fig[saveas]:-?} s"
    fi
  done
done

echo
echo "== In the browser (web/dist in headless Chromium) =="
scripts/web.sh --build >/dev/null
node bench/web_bench.mjs --web web --source "$real" || status=1
exit $status
