#!/usr/bin/env bash
# Builds the benchmarks (Release, in build-bench-release), runs them, times the real game's
# start on an Xvfb of its own, and prints medians and every benchmark's ratio to the memcpy floor.
# Usage: bench/run.sh [RUNS]   RUNS: repetitions of each benchmark and starts of the game (5)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
runs=${1:-5}
build="$root/build-bench-release"

"$root/tools/setup.sh"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DUKLADANKA_BENCH=ON > /dev/null
cmake --build "$build" -j2 --target ukladanka frame_bench data_files_bench window_bench first_frame > /dev/null

results=$(mktemp)
trap 'rm -f "$results"' EXIT
# Repetitions interleaved at random, so that a burst of load from elsewhere on the machine
# spreads over all the benchmarks instead of landing on one of them.
bench_args=(--benchmark_repetitions="$runs" --benchmark_enable_random_interleaving=true
            --benchmark_report_aggregates_only=true --benchmark_format=csv)
# Each program measures its own floor, so that a ratio compares two figures taken side by side.
"$build/bench/frame_bench" "${bench_args[@]}" 2>/dev/null | sed 's/^/frame_bench,/' >> "$results"
"$build/bench/data_files_bench" "${bench_args[@]}" 2>/dev/null | sed 's/^/data_files_bench,/' >> "$results"
"$root/tests/e2e/with_xvfb.sh" "$build/bench/window_bench" "${bench_args[@]}" 2>/dev/null \
  | sed 's/^/window_bench,/' >> "$results"

echo "== benchmarks: median of $runs repetitions, wall-clock time"
printf "%-48s %12s %16s\n" "benchmark" "time (us)" "x memcpy floor"
awk -F, '
  function ns(t, unit) { return unit == "us" ? t * 1e3 : unit == "ms" ? t * 1e6 : unit == "s" ? t * 1e9 : t }
  $2 ~ /_median"$/ {
    name = $2; gsub(/"|_median/, "", name)
    key = $1 " " name; order[++n] = key; time[key] = ns($4, $6)
    if (name == "BM_memcpy_floor") floor[$1] = time[key]
  }
  END {
    for (i = 1; i <= n; i++) {
      split(order[i], part, " ")
      printf "%-48s %12.3f %16.4f\n", order[i], time[order[i]] / 1e3, time[order[i]] / floor[part[1]]
    }
  }' "$results" | sort -k1,1 -k2,2

echo "== the real game's start on Xvfb: $runs runs"
"$root/tests/e2e/with_xvfb.sh" "$build/bench/first_frame" "$build/ukladanka" "$root/assets" "$runs"
