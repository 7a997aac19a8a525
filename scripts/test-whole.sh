#!/bin/sh
# Runs every test program of a build whole: all of a program's tests in one
# process, in an order shuffled by SEED, so that a test that leaves state
# behind for the next one fails here (ctest runs each test in a process of
# its own and cannot see it). The seed is new each run unless given, and
# printed, so that a failing order can be replayed with
#   build/tests/PROGRAM --gtest_shuffle --gtest_random_seed=SEED
# A long program runs in shards, side by side: GoogleTest's sharding
# (GTEST_TOTAL_SHARDS, GTEST_SHARD_INDEX) gives each shard every Nth of the
# program's tests, which it runs in one process in the order of the same
# seed; a failed shard prints the line that replays it. How long a program
# takes is read from ctest's times of its tests in DIR, or in build/ when
# that ran ctest later (the test command runs ctest there; the sanitizer
# build runs its programs only here, and its tests take about the same
# shares of the time); a test without a time counts half a second.
# Programs and shards run side by side, the longest first, as many as
# ctest's tests in scripts/test.sh (scripts/test-slots.sh); each one's
# output goes to DIR/whole/PROGRAM.log (PROGRAM.I-of-N.log for a shard) and
# one line per run says how it ended.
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
export SEED=$seed LOGS=$logs TESTS=$tests
# A program's own deadlines end a hung test well within this.
export WHOLE_LIMIT=3600

slots=$(scripts/test-slots.sh)
# ctest's times of the tests in DIR or in build/, whichever ran ctest last:
# what its last run took (LastTest.log), else its cost data, which for a
# test given a COST (so that ctest starts it early) holds that number
# rather than a time.
times=$(cd "$dir" && pwd)/Testing/Temporary
normal=$(pwd)/build/Testing/Temporary
if [ -f "$normal/LastTest.log" ] && ! [ "$times/LastTest.log" -nt "$normal/LastTest.log" ]; then
  times=$normal
elif ! [ -f "$times/LastTest.log" ] && ! [ -f "$times/CTestCostData.txt" ]; then
  times=$normal
fi
# Each program's cost: the sum of ctest's times of its tests (SUITE.TEST as
# ctest names them), then its number of tests and its name. Names only (no
# blank in any), so that the lines split at blanks whatever the build's path.
programs=$(cd "$tests" && find . -maxdepth 1 -type f -perm -u+x \( -name 'tests_*' -o -name 'test_*_program' \) | sort |
  while read -r program; do
    program=${program#./}
    "./$program" --gtest_list_tests 2>/dev/null |
      awk -v program="$program" -v costs="$times/CTestCostData.txt" -v last="$times/LastTest.log" '
        BEGIN {
          while ((getline line < costs) > 0) {
            if (line == "---") break
            # NAME [# PARAMETER...] RUNS SECONDS
            n = split(line, field, " ")
            if (n >= 3) cost[field[1]] = field[n]
          }
          while ((getline line < last) > 0) {
            # "N/M Testing: NAME [# PARAMETER...]", later "Test time = SECONDS sec"
            if (line ~ /^[0-9]+\/[0-9]+ Testing: /) { split(line, field, " "); name = field[3] }
            else if (line ~ /^Test time = / && name != "") { split(line, field, " "); cost[name] = field[4]; name = "" }
          }
        }
        /^[^ ]/ { suite = $1; next }
        /^  / { name = suite $1; total += (name in cost) ? cost[name] : 0.5; count++ }
        END { printf "%.1f %d %s\n", total, count, program }'
  done)
# A shard holds about a sixth of the slots' share of the whole: so few
# shards that each still runs many tests together, enough that the runs,
# started longest first, fill the slots to about the same end even where a
# program takes more than its share of the normal build's times (the
# sanitizer build's desktop tests take three to four times theirs). One
# line per run: its cost, the program, the shard and the number of shards.
runs=$(echo "$programs" | awk -v slots="$slots" '
  { cost[NR] = $1; count[NR] = $2; program[NR] = $3; whole += $1 }
  END {
    target = whole / (slots * 6)
    if (target < 1) target = 1
    for (p = 1; p <= NR; p++) {
      shards = int(cost[p] / target) + 1
      if (shards > count[p]) shards = count[p]
      if (shards < 1) shards = 1
      for (i = 0; i < shards; i++) printf "%d %s %d %d\n", cost[p] / shards, program[p], i, shards
    }
  }' | sort -k1,1nr)
echo "$runs" | awk '{ n++ } END { print "test-whole: " n " runs of the test programs or their shards" }'

echo "$runs" |
  xargs -P "$slots" -L 1 sh -c '
    name=$2 index=$3 shards=$4
    program=$TESTS/$name
    if [ "$shards" -eq 1 ]; then
      label=$name
      log=$LOGS/$name.log
      replay="\"$program\" --gtest_shuffle --gtest_random_seed=$SEED"
    else
      label="$name (shard $((index + 1)) of $shards)"
      log=$LOGS/$name.$((index + 1))-of-$shards.log
      replay="GTEST_TOTAL_SHARDS=$shards GTEST_SHARD_INDEX=$index \"$program\" --gtest_shuffle --gtest_random_seed=$SEED"
    fi
    # This shell runs one line only: what it exports goes to this run alone.
    [ "$shards" -eq 1 ] || export GTEST_TOTAL_SHARDS="$shards" GTEST_SHARD_INDEX="$index"
    start=$(date +%s)
    (cd "$TESTS" &&
      timeout -k 10 "$WHOLE_LIMIT" "./$name" --gtest_shuffle --gtest_random_seed="$SEED") >"$log" 2>&1
    rc=$?
    took=$(($(date +%s) - start))
    count=$(sed -n "s/^\[==========\] \([0-9]*\) tests\{0,1\} from .* ran\..*/\1/p" "$log" | tail -n 1)
    if [ "$rc" -eq 0 ]; then
      echo "$label: ${count:-?} tests passed in $took s"
    else
      touch "$log.failed"
      failed=$(sed -n "s/^\[  FAILED  \] \([^ ]*\) (.*/\1/p" "$log" | sort -u | tr "\n" " ")
      echo "$label: FAILED (status $rc) after $took s: ${failed:-see $log}"
      echo "  replay: $replay"
    fi
  ' sh

if ls "$logs"/*.failed >/dev/null 2>&1; then
  echo "test-whole: failures above; logs in $logs (seed $seed)"
  exit 1
fi
echo "test-whole: every program passed (seed $seed)"
