#!/bin/sh
# Runs every test program of a build whole: all of a program's tests in one
# process, in an order shuffled by SEED, so that a test that leaves state
# behind for the next one fails here (ctest runs each test in a process of
# its own and cannot see it). The seed is new each run unless given, and
# printed, so that a failing order can be replayed with
#   build/tests/PROGRAM --gtest_shuffle --gtest_random_seed=SEED
# Programs run side by side, two per core (they wait on git, shells and X
# servers much of the time, as scripts/test.sh says); each one's output goes to
# DIR/whole/PROGRAM.log and one line per program says how it ended.
# Exits with 1 when any program failed.
#
#   scripts/test-whole.sh [DIR [SEED]]   (defaults: build, a seed from the clock)
set -u
cd "$(dirname "$0")/.."
usage() {
  echo "usage: scripts/test-whole.sh [DIR [SEED]]   (SEED an integer from 1 to 99999)" >&2
  exit 2
}
[ $# -le 2 ] || usage
dir=${1:-build}
seed=${2:-$(($(date +%s) % 99999 + 1))}
case $seed in '' | *[!0-9]*) usage ;; esac
seed=$(expr "$seed" + 0)
[ "$seed" -ge 1 ] && [ "$seed" -le 99999 ] || usage
[ -d "$dir/tests" ] || { echo "test-whole: no test programs in $dir/tests (build first)" >&2; exit 2; }

tests=$(cd "$dir/tests" && pwd)
logs=$tests/whole
mkdir -p "$logs"
rm -f "$logs"/*.log "$logs"/*.failed
echo "test-whole: every test program whole, shuffled with seed $seed"

# The same environment and directory as ctest gives each test.
export QUILLMERE_PROGRAM_DIR="$(cd "$dir" && pwd)/bin"
export SEED=$seed LOGS=$logs
# A program's own deadlines end a hung test well within this.
export WHOLE_LIMIT=3600

find "$tests" -maxdepth 1 -type f -perm -u+x \( -name 'tests_*' -o -name 'test_*_program' \) |
  sort |
  xargs -P "$(($(nproc) * 2))" -I '{}' sh -c '
    program=$1
    name=$(basename "$program")
    log=$LOGS/$name.log
    start=$(date +%s)
    (cd "$(dirname "$program")" &&
      timeout -k 10 "$WHOLE_LIMIT" "$program" --gtest_shuffle --gtest_random_seed="$SEED") >"$log" 2>&1
    rc=$?
    took=$(($(date +%s) - start))
    count=$(sed -n "s/^\[==========\] \([0-9]*\) tests\{0,1\} from .* ran\..*/\1/p" "$log" | tail -n 1)
    if [ "$rc" -eq 0 ]; then
      echo "$name: ${count:-?} tests passed in $took s"
    else
      touch "$LOGS/$name.failed"
      failed=$(sed -n "s/^\[  FAILED  \] \([^ ]*\) (.*/\1/p" "$log" | sort -u | tr "\n" " ")
      echo "$name: FAILED (status $rc) after $took s: ${failed:-see $log}"
    fi
  ' sh '{}'

if ls "$logs"/*.failed >/dev/null 2>&1; then
  echo "test-whole: failures above; logs in $logs (seed $seed)"
  exit 1
fi
echo "test-whole: every program passed (seed $seed)"
