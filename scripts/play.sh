#!/usr/bin/env bash
# Sets everything up, builds the example game and plays it.
# Usage: scripts/play.sh [PROJECT_DIR] [-- tessaly play options]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
project="${1:-$root/examples/catch}"
shift || true
[ "${1:-}" = "--" ] && shift
bash "$root/scripts/build.sh" "$root/build"
out="$root/build/examples"
mkdir -p "$out"
game="$out/$(basename "$project").dat"
"$root/build/tessaly" build "$project" -o "$game"
# Until the game window exists the example plays headless for a bounded
# number of steps and shows what the game reports; any options given
# replace these.
[ $# -gt 0 ] || set -- --headless --steps 300 --trace
exec "$root/build/tessaly" play "$game" "$@"
