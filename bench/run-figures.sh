#!/usr/bin/env bash
# Builds what the speed figures need in the plain build and prints them as
# tables: the chain beside a block copy of the same buffers, the editor's
# tick and full redraw, stratum-host's whole-process render throughput with
# and without its progress bar, the cost of an instance, and the same render
# through two peer plug-ins (Debian's zam-plugins) for CPU ratios. Medians of
# STRATUM_FIGURES_REPETITIONS runs (3). Not part of the tests: run it by hand
# on a quiet machine.
#   bench/run-figures.sh [BUILD_DIR]   (default: build)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
build=${1:-build}
reps=${STRATUM_FIGURES_REPETITIONS:-3}
work=$(mktemp -d "${TMPDIR:-/tmp}/stratum-figures.XXXXXX")
trap 'rm -rf "$work"' EXIT

if [ ! -f "$build/build.ninja" ]; then
  cmake -S . -B "$build" -G Ninja >"$work/configure.log" 2>&1 || { cat "$work/configure.log"; exit 1; }
fi
cmake --build "$build" -j "$(nproc)" --target effect_chain_bench effect_editor_tick_bench \
  stratum-host stratum-instance-cost VelmarStratum_vst3 >"$work/build.log" 2>&1 \
  || { tail -30 "$work/build.log"; exit 1; }
bundle=$build/VelmarStratum.vst3
host=$build/tools/stratum-host/stratum-host

median() {  # the median of the numbers on standard input, one a line
  sort -g | awk '{ v[NR] = $1 } END { if (NR == 0) print "n/a"; else if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

# ---- The chain: xRealTime (seconds of audio per second of one core) ----
chain_csv=$work/chain.csv
"$build/bench/effect/effect_chain_bench" \
  --benchmark_filter='BM_Chain/frames:(32|64)/|BM_BlockCopy/frames:(32|64)$' \
  --benchmark_repetitions="$reps" --benchmark_report_aggregates_only=true \
  --benchmark_format=csv 2>/dev/null >"$chain_csv"
# A benchmark's row: its median, or the row itself when it ran once.
row_of() {  # row_of NAME CSV
  awk -F, -v median="\"$1_median\"" -v once="\"$1\"" '$1 == median || $1 == once' "$2"
}
figure() {  # figure NAME: the median xRealTime of that benchmark
  row_of "$1" "$chain_csv" | awk -F, '{ print $NF }'
}
chain() { figure "BM_Chain/frames:$1/allOn:$2/rmsMs:$3/stereo:$4"; }
echo "## Chain, 48 kHz (xRealTime, median of $reps; block copy = the same buffers memcpy'd in to out)"
echo
echo "| case | stereo | mono | block copy | goal |"
echo "|---|---|---|---|---|"
printf '| every stage on, 64 frames | %.0f | %.0f | %.0f | 3000 |\n' "$(chain 64 1 1000 1)" "$(chain 64 1 1000 0)" "$(figure BM_BlockCopy/frames:64)"
printf '| every stage on, 32 frames | %.0f | %.0f | %.0f | 2000 |\n' "$(chain 32 1 1000 1)" "$(chain 32 1 1000 0)" "$(figure BM_BlockCopy/frames:32)"
printf '| every stage off, 64 frames | %.0f | %.0f | %.0f | 6000 |\n' "$(chain 64 0 1000 1)" "$(chain 64 0 1000 0)" "$(figure BM_BlockCopy/frames:64)"
echo
echo "| RMS window, every stage on, stereo 64 frames | 100 ms | 1000 ms | 1000 vs 100 |"
echo "|---|---|---|---|"
printf '| xRealTime | %.0f | %.0f | %+.1f %% |\n' "$(chain 64 1 100 1)" "$(chain 64 1 1000 1)" \
  "$(awk -v a="$(chain 64 1 100 1)" -v b="$(chain 64 1 1000 1)" 'BEGIN { print (b - a) / a * 100 }')"
echo

# ---- The editor, headless, fed by the chain ----
editor_csv=$work/editor.csv
"$build/bench/effect/effect_editor_tick_bench" --benchmark_repetitions="$reps" \
  --benchmark_report_aggregates_only=true --benchmark_format=csv 2>/dev/null >"$editor_csv"
micros() { row_of "$1" "$editor_csv" | awk -F, '{ print $4 / 1000 }'; }
tick=$(micros BM_EditorTickMetersMoving)
redraw=$(micros BM_EditorFullRedraw)
echo "## Editor (headless layer, CPU time, median of $reps)"
echo
echo "| what | per tick | per second at 25 fps | goal |"
echo "|---|---|---|---|"
printf '| tick with meters moving | %.1f µs | %.2f ms (%.2f %% of a core) | |\n' "$tick" \
  "$(awk -v t="$tick" 'BEGIN { print t * 25 / 1000 }')" "$(awk -v t="$tick" 'BEGIN { print t * 25 / 10000 }')"
printf '| full redraw | %.1f µs | | ≤ 100 µs |\n' "$redraw"
echo

# ---- Whole-process renders through stratum-host ----
input=$work/in60.wav
"$host" generate --out "$input" --seconds 60 --rate 48000 --channels 2 >/dev/null
all_on=(--playing --set "DC Block=on" --set "Auto Gain Mode=RMS" --set "Auto Gain On/Off=on"
  --set "Stereo Width=150" --set "Clip=on" --set "Limit=on")
cpu_seconds() {  # cpu_seconds ARGS...: user + system seconds of one whole render, median of $reps
  local TIMEFORMAT='%3U %3S'  # the shell's own timing: milliseconds, from the kernel's accounting
  for _ in $(seq "$reps"); do
    { time "$host" render "$@" --in "$input" --out "$work/out.wav" --block 64 \
        >/dev/null 2>"$work/render.err"; } 2>"$work/time" \
      || { cat "$work/render.err" >&2; echo "n/a"; return; }
    awk '{ print $1 + $2 }' "$work/time"
  done | median
}
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%.0f", a / b; else print "n/a" }'; }
with_bar=$(cpu_seconds "$bundle" "${all_on[@]}")
without_bar=$(cpu_seconds "$bundle" "${all_on[@]}" --no-progress)
echo "## stratum-host render, 60 s stereo 48 kHz, blocks of 64, every stage on (whole process, CPU = user + system, median of $reps)"
echo
echo "| run | CPU | xRealTime | goal |"
echo "|---|---|---|---|"
printf '| with progress bar | %s s | %s | 500 |\n' "$with_bar" "$(ratio 60 "$with_bar")"
printf '| --no-progress | %s s | %s | 500 |\n' "$without_bar" "$(ratio 60 "$without_bar")"
echo

# ---- Cost of an instance ----
for _ in $(seq "$reps"); do "$build/bench/tools/stratum-instance-cost" "$bundle"; done >"$work/cost.txt"
cost() { grep "^$1" "$work/cost.txt" | sed 's/.*: //' | awk '{ print $1 }' | median; }
echo "## Cost of an instance (median of $reps fresh processes)"
echo
echo "| what | figure |"
echo "|---|---|"
echo "| module load (open, enter, factory) | $(cost 'module load') ms |"
echo "| first instance (create, initialise, prepare) | $(cost 'first instance') ms |"
echo "| load + first instance | $(cost 'load + first') ms |"
echo "| resident growth per added instance | $(cost 'resident growth') KiB |"
echo

# ---- Peers: the same render through Debian's zam-plugins ----
echo "## Peers, the same 60 s render at 64 frames (whole process CPU, median of $reps)"
echo
echo "| plug-in | CPU | xRealTime | CPU vs ours |"
echo "|---|---|---|---|"
printf '| VelmarStratum, every stage on | %s s | %s | 1.00 |\n' "$without_bar" "$(ratio 60 "$without_bar")"
for peer in ZaMaximX2 ZamCompX2; do
  path=/usr/lib/vst3/$peer.vst3
  if [ ! -d "$path" ]; then
    echo "| $peer | not installed (Debian package zam-plugins) | | |"
    continue
  fi
  seconds=$(cpu_seconds "$path" --no-progress)
  printf '| %s, defaults | %s s | %s | %s |\n' "$peer" "$seconds" "$(ratio 60 "$seconds")" \
    "$(awk -v a="$seconds" -v b="$without_bar" 'BEGIN { if (b > 0) printf "%.2f", a / b; else print "n/a" }')"
done
