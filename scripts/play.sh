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
exec "$root/build/tessaly" play "$game" "$@"
