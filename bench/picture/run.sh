#!/usr/bin/env bash
# Peak memory of loading one large picture at run time: a game adds an
# 8192 x 8192 PNG (about 200 KB on disk) as a sprite and as a background and
# ends; the play's peak resident memory is measured, for each tessaly given.
# Usage: bench/picture/run.sh [TESSALY...]   (default build/tessaly)
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"
tools=("$@")
[ ${#tools[@]} -gt 0 ] || tools=("$root/build/tessaly")
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
python3 "$here/make_png.py" "$tmp/big.png" 8192
echo "picture: 8192 x 8192 PNG, $(stat -c %s "$tmp/big.png") bytes; one frame of 24-bit pixels is $((8192 * 8192 * 3 / 1048576)) MiB"
for tool in "${tools[@]}"; do
  "$tool" build "$here/project" -o "$tmp/game.dat" --seed 1 >/dev/null 2>&1
  out=$(cd "$tmp" && XDG_DATA_HOME="$tmp/data" /usr/bin/time -f "%M" "$tool" play game.dat --headless --fast --trace 2>&1 >"$tmp/trace.txt" | tail -n 1)
  grep -q "^8192 8192" "$tmp/trace.txt" || { echo "$tool: the picture was not loaded" >&2; cat "$tmp/trace.txt" >&2; exit 1; }
  echo "$tool: peak $((out / 1024)) MiB"
done
