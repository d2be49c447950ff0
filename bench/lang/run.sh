#!/usr/bin/env bash
# Times the language benchmarks side by side: each program in game code
# (through `tessaly exec`), Lua 5.4 and Python 3, best of N runs, and prints
# the ratios. Usage: bench/lang/run.sh [TESSALY] [RUNS]
# TESSALY defaults to build/tessaly; RUNS to 5. The outputs of the three
# versions must agree, or the benchmark is reported as broken.
set -euo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"
tool="${1:-$root/build/tessaly}"
runs="${2:-5}"
lua="${LUA:-lua5.4}"
python="${PYTHON:-python3}"
benchmarks=(fib loop string array2d builtin)

[ -x "$tool" ] || { echo "no tessaly at $tool (build it first)" >&2; exit 2; }
tool="$(cd "$(dirname "$tool")" && pwd)/$(basename "$tool")"
command -v "$lua" >/dev/null || { echo "$lua not found" >&2; exit 2; }
command -v "$python" >/dev/null || { echo "$python not found" >&2; exit 2; }

# Prints the best wall time in seconds of `runs` runs; the program's output
# goes to the file named first.
best_of() {
  local out="$1"
  shift
  local best=""
  for ((k = 0; k < runs; k++)); do
    local t0 t1
    t0=$(date +%s%N)
    "$@" >"$out" 2>/dev/null
    t1=$(date +%s%N)
    local t=$((t1 - t0))
    if [ -z "$best" ] || [ "$t" -lt "$best" ]; then best=$t; fi
  done
  awk -v ns="$best" 'BEGIN { printf "%.3f", ns / 1e9 }'
}

tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
cd "$here"
printf "%-10s %9s %9s %9s %10s %10s\n" benchmark code lua python code/lua code/py
status=0
logsum=0
for b in "${benchmarks[@]}"; do
  tc=$(best_of "$tmp/code" "$tool" exec "$b.code" --project scripts)
  tl=$(best_of "$tmp/lua" "$lua" "$b.lua")
  tp=$(best_of "$tmp/py" "$python" "$b.py")
  if ! cmp -s "$tmp/code" "$tmp/lua" || ! cmp -s "$tmp/code" "$tmp/py"; then
    echo "$b: the three versions disagree: '$(cat "$tmp/code")' '$(cat "$tmp/lua")' '$(cat "$tmp/py")'" >&2
    status=1
  fi
  rl=$(awk -v a="$tc" -v b="$tl" 'BEGIN { printf "%.2f", a / b }')
  rp=$(awk -v a="$tc" -v b="$tp" 'BEGIN { printf "%.2f", a / b }')
  logsum=$(awk -v s="$logsum" -v r="$rl" 'BEGIN { printf "%.6f", s + log(r) }')
  printf "%-10s %8ss %8ss %8ss %10s %10s\n" "$b" "$tc" "$tl" "$tp" "$rl" "$rp"
done
awk -v s="$logsum" -v n="${#benchmarks[@]}" 'BEGIN { printf "geometric mean code/lua: %.2f\n", exp(s / n) }'
exit "$status"
