#!/usr/bin/env bash
# The collision stress benchmark: N moving instances of two objects with
# collision events against each other and against N / 20 solid walls, spread
# evenly over a field that grows with N, played headless and --fast with
# `tessaly play`. For every N the game is played twice, for FEW and for
# FEW + STEPS steps, and the difference gives the steps per second of the
# step alone (loading, starting and creating the instances cancel out).
# Best of RUNS runs.
#
# Usage: bench/collision/run.sh [TESSALY] [RUNS] [STEPS] [SIZES...]
#   TESSALY defaults to build/tessaly, RUNS to 3, STEPS to 1000,
#   SIZES to 500 1000 2000 4000 8000.
# Prints per N: steps per second, microseconds per instance and step, and
# that cost relative to the smallest N (1.00 everywhere is linear growth).
set -euo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"
tool="${1:-$root/build/tessaly}"
runs="${2:-3}"
steps="${3:-1000}"
shift $(($# < 3 ? $# : 3))
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(500 1000 2000 4000 8000)
few=50

[ -x "$tool" ] || { echo "no tessaly at $tool (build it first)" >&2; exit 2; }
tool="$(cd "$(dirname "$tool")" && pwd)/$(basename "$tool")"

tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
if ! "$tool" build "$here/project" -o "$tmp/collision.dat" --seed 1 >"$tmp/build.log" 2>&1; then
  cat "$tmp/build.log" >&2
  exit 1
fi

# Best wall time in nanoseconds of `runs` plays of n steps; checks that every
# play kept its movers and that they met each other and the walls.
best_play() {
  local n="$1" count="$2" best=""
  for ((k = 0; k < runs; k++)); do
    rm -f "$tmp/collision_result.txt" "$tmp/game_errors.log"
    local t0 t1
    t0=$(date +%s%N)
    (cd "$tmp" && "$tool" play collision.dat --headless --fast --steps "$count" --seed 1 >/dev/null 2>&1)
    t1=$(date +%s%N)
    if ! grep -Eq "^$n movers, [1-9][0-9]* hits, [1-9][0-9]* bounces" "$tmp/collision_result.txt" 2>/dev/null; then
      echo "N=$n, $count steps: the game did not do its work:" >&2
      cat "$tmp/collision_result.txt" "$tmp/game_errors.log" >&2 2>/dev/null || true
      exit 1
    fi
    local t=$((t1 - t0))
    if [ -z "$best" ] || [ "$t" -lt "$best" ]; then best=$t; fi
  done
  echo "$best"
}

printf "%8s %12s %16s %10s\n" N steps/s us/inst-step relative
base=""
for n in "${sizes[@]}"; do
  echo "$n" > "$tmp/collision_n.txt"
  short=$(best_play "$n" "$few")
  long=$(best_play "$n" $((few + steps)))
  ns=$((long - short))
  [ "$ns" -gt 0 ] || ns=1
  read -r sps per rel < <(awk -v ns="$ns" -v steps="$steps" -v n="$n" -v base="$base" 'BEGIN {
    per = ns / 1000 / steps / n
    rel = base == "" ? 1 : per / base
    printf "%.0f %.4f %.2f\n", steps / (ns / 1e9), per, rel }')
  [ -n "$base" ] || base="$per"
  printf "%8d %12s %16s %10s\n" "$n" "$sps" "$per" "$rel"
done
