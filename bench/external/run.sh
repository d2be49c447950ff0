#!/usr/bin/env bash
# Times external_call of a two-real function in a native library against a
# script call doing the same work, in one run of game code.
# Usage: bench/external/run.sh [BUILD_DIR]   (default: build)
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"
build="${1:-$root/build}"
build="$(cd "$build" && pwd)"
[ -x "$build/tessaly" ] || { echo "no tessaly in $build (build it first)" >&2; exit 2; }
[ -f "$build/bench/external/bench_library.so" ] || { echo "no bench_library.so in $build/bench/external" >&2; exit 2; }
# The library is found in the working directory, as a game's would be.
cd "$build/bench/external"
"$build/tessaly" exec "$here/external.code" --project "$here/scripts"
