#!/usr/bin/env bash
# Fuzzes the loaders of the three kinds of data file (PNG art, PCX font, WAV sample), each for
# a bounded time, then replays everything the fuzzers kept under valgrind, which sees into
# the library's own code. Not part of tools/test.sh.
# Usage: fuzz/run.sh [SECONDS_PER_TARGET]   (default 600)
# Findings land in build-fuzz/findings/KIND/, the grown corpora in build-fuzz/corpus/KIND/
# (which starts from the game's own files); fuzz/seeds/KIND/ holds small committed seeds.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
seconds=${1:-600}
kinds=(picture font sample)

tools/setup.sh fuzz

cmake -S . -B build-fuzz -DCMAKE_CXX_COMPILER=clang++-14 -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DUKLADANKA_SANITIZE=ON -DUKLADANKA_FUZZ=ON -DUKLADANKA_FUZZ_ENGINE=libfuzzer \
  -DUKLADANKA_TESTS=OFF -DUKLADANKA_TOOLS=OFF > /dev/null
cmake --build build-fuzz -j2 --target "${kinds[@]/#/fuzz_}"
cmake -S . -B build-fuzz-replay -DCMAKE_BUILD_TYPE=RelWithDebInfo -DUKLADANKA_FUZZ=ON \
  -DUKLADANKA_FUZZ_ENGINE=replay -DUKLADANKA_TESTS=OFF -DUKLADANKA_TOOLS=OFF > /dev/null
cmake --build build-fuzz-replay -j2 --target "${kinds[@]/#/fuzz_}"

failed=0
for kind in "${kinds[@]}"; do
  corpus=build-fuzz/corpus/$kind findings=build-fuzz/findings/$kind
  mkdir -p "$corpus" "$findings"
  # The game's own files of the kind start the corpus too.
  case $kind in picture) ext=png ;; font) ext=pcx ;; sample) ext=wav ;; esac
  cp -n assets/*.$ext "$corpus/"
  options=(-max_total_time="$seconds" -timeout=10 -rss_limit_mb=1024 -malloc_limit_mb=64
           -artifact_prefix="$findings/" -print_final_stats=1)
  [ -f "fuzz/$kind.dict" ] && options+=(-dict="fuzz/$kind.dict")
  echo "== fuzzing $kind for $seconds s"
  build-fuzz/fuzz/fuzz_$kind "${options[@]}" "$corpus" "fuzz/seeds/$kind" > "build-fuzz/$kind.log" 2>&1 || failed=1
  grep -E '^(stat::|==[0-9]+==ERROR|SUMMARY|artifact_prefix|Test unit written)' "build-fuzz/$kind.log" || true
  echo "== $kind under valgrind: $(ls "$corpus" | wc -l) inputs of the corpus and the seeds"
  valgrind -q --error-exitcode=1 --leak-check=no build-fuzz-replay/fuzz/fuzz_$kind "$corpus" "fuzz/seeds/$kind" ||
    failed=1
done
for kind in "${kinds[@]}"; do
  found=$(ls build-fuzz/findings/$kind | wc -l)
  echo "== $kind: $found findings in build-fuzz/findings/$kind"
  [ "$found" -eq 0 ] || failed=1
done
exit $failed
