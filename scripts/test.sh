#!/usr/bin/env bash
# Sets everything up and runs every test: the unit and game tests, the same
# tests under AddressSanitizer and UndefinedBehaviorSanitizer, and the fuzz
# targets within a fixed total time (FUZZ_TOTAL_SECONDS, default 360).
# Usage: scripts/test.sh [--quick]   (--quick: the plain build's tests only)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
quick=0
[ "${1:-}" = "--quick" ] && quick=1
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy

echo "== build and test"
bash "$root/scripts/build.sh" "$root/build"
# Nothing outside the platform layer talks to the system; the floors of
# docs/ARCHITECTURE.md hold; every source is formatted as .clang-format says.
bash "$root/scripts/check_wall.sh" "$root"
python3 "$root/scripts/check_floors.py" "$root"
bash "$root/scripts/check_format.sh"
ctest --test-dir "$root/build" --output-on-failure -j"$(nproc)"
[ $quick -eq 1 ] && exit 0

echo "== build and test with sanitizers"
bash "$root/scripts/build.sh" "$root/build-asan" -DTESSALY_SANITIZE=ON -DTESSALY_BENCH=OFF
# Leaks inside system libraries are not ours: tests/lsan.supp names them.
ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS="suppressions=$root/tests/lsan.supp" \
  ctest --test-dir "$root/build-asan" --output-on-failure -j"$(nproc)"

echo "== fuzz"
bash "$root/scripts/fuzz.sh" "${FUZZ_TOTAL_SECONDS:-360}"
