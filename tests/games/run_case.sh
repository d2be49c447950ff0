#!/usr/bin/env bash
# Runs one game test: builds tests/games/<case>/project with the tool, plays
# it headless in a fresh working directory, and compares what it produced with
# tests/games/<case>/expected/.
#
# The case's settings live in tests/games/<case>/case.conf (shell syntax):
#   STEPS=N        steps to play (default 100)
#   SEED=N         random seed (default 1)
#   ARGS="..."     more options for 'tessaly play' (default "--trace")
#   STATUS=N       the exit status the play must end with (default 0)
#   LIBRARY=NAME   the test library (TESSALY_TEST_LIBRARY) is shipped beside
#                  the game file under that name
#   BUILD_ARGS="..." more options for 'tessaly build' (default none), such as
#                  --no-check for a game whose code is meant not to compile
#
# expected/stdout.txt is compared with what the play printed (the trace);
# every other file in expected/ is compared with the file of the same name
# that the game left in its working directory. Line ends are compared as
# written. With TESSALY_UPDATE_GOLDEN=1 in the environment (the switch that
# also rewrites the unit tests' golden pictures) the current output is written
# as the expectation instead.
set -euo pipefail
tool="$1"
case_dir="$(cd "$2" && pwd)"
STEPS=100 SEED=1 ARGS="--trace" STATUS=0 LIBRARY="" BUILD_ARGS=""
[ -f "$case_dir/case.conf" ] && . "$case_dir/case.conf"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
# shellcheck disable=SC2086
"$tool" build "$case_dir/project" -o "$work/game.dat" --seed 1 $BUILD_ARGS >/dev/null
[ -n "$LIBRARY" ] && cp "$TESSALY_TEST_LIBRARY" "$work/$LIBRARY"
mkdir -p "$work/run" "$work/data"
# A private per-user store, so that what this machine's user has set (secure
# mode, registry values, highscores) never changes what a case sees.
export XDG_DATA_HOME="$work/data"
set +e
# shellcheck disable=SC2086
(cd "$work/run" && "$tool" play "$work/game.dat" --headless --fast --steps "$STEPS" --seed "$SEED" $ARGS \
  > "$work/stdout.txt" 2> "$work/stderr.txt")
status=$?
set -e
fail=0
if [ "$status" -ne "$STATUS" ]; then
  echo "exit status $status, expected $STATUS"; cat "$work/stderr.txt"; fail=1
fi
mkdir -p "$case_dir/expected"
if [ "${TESSALY_UPDATE_GOLDEN:-0}" = 1 ]; then
  cp "$work/stdout.txt" "$case_dir/expected/stdout.txt"
  for f in "$case_dir"/expected/*; do
    n="$(basename "$f")"; [ "$n" = stdout.txt ] || cp "$work/run/$n" "$f"
  done
  exit $fail
fi
for f in "$case_dir"/expected/*; do
  n="$(basename "$f")"
  got="$work/run/$n"; [ "$n" = stdout.txt ] && got="$work/stdout.txt"
  if [ ! -f "$got" ]; then echo "missing output file: $n"; fail=1; continue; fi
  if ! cmp -s "$f" "$got"; then
    echo "output differs: $n"; diff -u "$f" "$got" | head -40; fail=1
  fi
done
exit $fail
