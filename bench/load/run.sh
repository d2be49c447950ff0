#!/usr/bin/env bash
# Loading a large game: builds the benchmark, makes the game file once (about
# 100 MB of compressed blocks, kept in the build directory) and measures it.
# Usage: bench/load/run.sh [BUILD_DIR] [REPEATS]   (defaults: build, 5)
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="${1:-$root/build}"
repeats="${2:-5}"
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
cmake --build "$build" --target load_bench -j"$(nproc)" >/dev/null
bench="$build/bench/load/load_bench"
data="$build/bench-data/large.dat"
mkdir -p "$(dirname "$data")"
if [ ! -f "$data" ] || [ ! -f "$data.blocks" ]; then
  "$bench" generate "$data"
fi
"$bench" run "$data" "$repeats"
