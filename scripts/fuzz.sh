#!/usr/bin/env bash
# Builds the fuzz targets with clang in build-fuzz and runs them within a
# fixed total time that the targets share equally, so adding a target does
# not lengthen the run. Usage: scripts/fuzz.sh [TOTAL_SECONDS] (default 360).
# Fails when a target crashes, leaks, hangs, trips a sanitizer, or asks for
# more memory than the limits below allow.
set -euo pipefail

total="${1:-360}"
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${TESSALY_FUZZ_BUILD:-$root/build-fuzz}"

CC=clang CXX=clang++ cmake -S "$root" -B "$build" -DTESSALY_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j"$(nproc)" >/dev/null

# UndefinedBehaviorSanitizer only reports by default; a finding must fail.
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
export ASAN_OPTIONS="detect_leaks=1:allocator_may_return_null=0"

targets=()
for target in "$build"/fuzz/Fuzz_*; do
  [ -x "$target" ] && targets+=("$target")
done
# Each target's share, at least ten seconds.
seconds=$(( ${#targets[@]} > 0 ? total / ${#targets[@]} : total ))
[ "$seconds" -ge 10 ] || seconds=10

status=0
found=0
failed=()
for target in "${targets[@]}"; do
  found=1
  name="$(basename "$target")"
  short="$(echo "${name#Fuzz_}" | tr '[:upper:]' '[:lower:]')"
  corpus="$build/corpus/$short"
  work="$build/run/$short"
  mkdir -p "$corpus" "$work"
  dirs=("$corpus")
  [ -d "$root/fuzz/seeds/$short" ] && dirs+=("$root/fuzz/seeds/$short")
  echo "== $name for ${seconds}s (corpus $corpus)"
  # Runs in its own directory: whatever a fuzzed game writes (an error log)
  # stays there. Messages of the target itself are dropped (-close_fd_mask=2);
  # libFuzzer and the sanitizers still report, into the target's log.
  log="$work/fuzz.log"
  if (cd "$work" && "$target" -max_total_time="$seconds" -timeout=30 -rss_limit_mb=2048 \
        -malloc_limit_mb=1024 -close_fd_mask=2 -print_final_stats=1 -artifact_prefix="$work/" \
        "${dirs[@]}") >"$log" 2>&1; then
    tail -n 3 "$log"
    echo "== $name: no finding"
  else
    tail -n 3 "$log"
    echo "== $name: FAILED (artifacts and fuzz.log in $work)"
    failed+=("$name:$log")
    status=1
  fi
done
if [ "$found" = 0 ]; then
  echo "no fuzz targets were built" >&2
  exit 1
fi
# The findings come last, so that they are what a shortened log still shows.
for entry in "${failed[@]}"; do
  name="${entry%%:*}"
  log="${entry#*:}"
  echo "== $name: what it found"
  grep -n -m 1 -E "^==[0-9]+==ERROR|ERROR: libFuzzer|runtime error|SUMMARY|Test unit written|out-of-memory|timeout" "$log" || true
  grep -E -A 30 "^==[0-9]+==ERROR|ERROR: libFuzzer|runtime error" "$log" | head -n 60 || true
  grep -E "Test unit written|^Base64" "$log" || true
  # Small findings are printed whole, so that a run elsewhere can be replayed.
  for artifact in "$(dirname "$log")"/{crash,oom,timeout,leak,slow-unit}-*; do
    [ -f "$artifact" ] || continue
    if [ "$(stat -c %s "$artifact")" -le 8192 ]; then
      echo "$(basename "$artifact") base64: $(base64 -w0 "$artifact")"
    fi
  done
done
exit "$status"
