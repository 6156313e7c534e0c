#!/usr/bin/env bash
# Builds the libFuzzer programs with clang (ASan + UBSan) into build-fuzz/ and
# runs one target or all of them.
#
#   fuzz/run.sh [TARGET|all] [RUNS] [extra libFuzzer options...]
#   fuzz/run.sh scene 10000000 -max_len=65536
#
# TARGET: catalogue, scene, input_script, command_line, prefs_open (default all).
# RUNS: inputs per target (default 100000). New inputs go to
# build-fuzz/corpus/TARGET; a crash is written there as crash-*: copy it into
# fuzz/corpus/TARGET with a plain name once it is fixed, so every test run
# replays it.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${KIDSORT_FUZZ_BUILD:-$ROOT/build-fuzz}"
TARGETS=(catalogue scene input_script command_line prefs_open)
which="${1:-all}"
runs="${2:-100000}"
shift $(( $# > 2 ? 2 : $# ))

command -v clang++ >/dev/null || { echo "fuzz: clang is needed (apt-get install -y clang)" >&2; exit 1; }
CC=clang CXX=clang++ cmake -S "$ROOT" -B "$BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKIDSORT_FUZZ=ON \
  -DKIDSORT_TESTS=OFF -DKIDSORT_BENCH=OFF -DKIDSORT_ASSETS=OFF >/dev/null
if [[ "$which" == all ]]; then list=("${TARGETS[@]}"); else list=("$which"); fi
cmake --build "$BUILD" -j"${KIDSORT_JOBS:-4}" --target "${list[@]/#/fuzz_}"

export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}"
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
for t in "${list[@]}"; do
  out="$BUILD/corpus/$t"
  mkdir -p "$out"
  seeds=("$ROOT/fuzz/corpus/$t")
  case "$t" in
    catalogue) seeds+=("$ROOT/assets/ShapeObjects") ;;
    scene) seeds+=("$ROOT/assets/scenes") ;;
  esac
  echo "fuzz: $t, $runs inputs"
  (cd "$out/.." && "$BUILD/fuzz/fuzz_$t" -runs="$runs" -print_final_stats=1 "$@" "$out" "${seeds[@]}")
done
