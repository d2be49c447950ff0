#!/usr/bin/env bash
# Sets everything up, builds the runner, the tool and the example game, and
# plays it.
# Usage: scripts/play.sh [PROJECT_DIR] [-- tessaly play options]
#
# With a display (DISPLAY or WAYLAND_DISPLAY set) the game opens in a window.
# Without one it plays headless for a bounded number of steps, fed by the
# project's scripted input (input.txt beside game.json, when there is one;
# the seed is fixed so that the script meets the same game every time),
# and writes the last frame as a PNG whose place it prints.
# Options after '--' replace these defaults.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
project="${1:-$root/examples/catch}"
shift || true
[ "${1:-}" = "--" ] && shift
# Only what playing needs: the runner, the tool and the examples' libraries
# (not the tests, benchmarks or fuzz targets), so a first run is short.
bash "$root/scripts/deps.sh"
cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$root/build" -j"$(nproc)" --target runner tessaly example_stars
out="$root/build/examples"
mkdir -p "$out"
name="$(basename "$project")"
game="$out/$name.dat"
"$root/build/tessaly" build -q "$project" -o "$game"
if [ $# -gt 0 ]; then
  exec "$root/build/tessaly" play "$game" "$@"
fi
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  exec "$root/build/tessaly" play "$game"
fi
shot="$out/$name.png"
args=(--headless --fast --steps 300 --seed 1 --screenshot "$shot")
[ -f "$project/input.txt" ] && args+=(--input "$project/input.txt")
echo "No display: playing $name headless for 300 steps."
"$root/build/tessaly" play "$game" "${args[@]}"
echo "Last frame: $shot"
