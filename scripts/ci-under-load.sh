#!/bin/sh
# Runs .ci/run (the test command, then the sanitizer suite) RUNS times, pinned
# to CORES with BUSY processes of busy work on the same cores, the way a
# loaded two-core CI machine runs it. A test that passes only on a quiet
# machine shows up here. The first run makes the builds when they are not
# made yet; each run's output goes to build/ci-under-load/run-N.log, and one
# line per run says how long it took and which tests failed or timed out.
# Exits with 1 when any run failed.
#
#   scripts/ci-under-load.sh [CORES [RUNS [BUSY]]]   (defaults: 0,1  1  1)
set -u
cd "$(dirname "$0")/.."
usage() {
  echo "usage: scripts/ci-under-load.sh [CORES [RUNS [BUSY]]]" >&2
  echo "  CORES a taskset core list (default 0,1), RUNS an integer >= 1 (default 1)," >&2
  echo "  BUSY an integer >= 0 (default 1)" >&2
  exit 2
}
[ $# -le 3 ] || usage
cores=${1:-0,1}
runs=${2-1}
busy=${3-1}
# Plain decimal digits only: test's -lt and -le take "1.5", "abc" or "-3" as
# a failed comparison, which would run nothing and still report success.
case $runs in '' | *[!0-9]*) usage ;; esac
case $busy in '' | *[!0-9]*) usage ;; esac
# Leading zeros are stripped so that "08" is not read as octal by $((...)).
runs=$(expr "$runs" + 0)
busy=$(expr "$busy" + 0)
[ "$runs" -ge 1 ] || usage
command -v taskset >/dev/null 2>&1 || { echo "ci-under-load: taskset (util-linux) is needed" >&2; exit 2; }
taskset -c "$cores" true 2>/dev/null || { echo "ci-under-load: no such cores: $cores" >&2; exit 2; }

busy_pids=""
stop_busy() {
  [ -n "$busy_pids" ] && kill $busy_pids 2>/dev/null
  busy_pids=""
}
trap stop_busy EXIT
trap 'exit 130' INT TERM
b=0
while [ "$b" -lt "$busy" ]; do
  taskset -c "$cores" sh -c 'exec yes >/dev/null' &
  busy_pids="$busy_pids $!"
  b=$((b + 1))
done

logs=build/ci-under-load
mkdir -p "$logs"
failed=0
i=1
while [ "$i" -le "$runs" ]; do
  log=$logs/run-$i.log
  start=$(date +%s)
  taskset -c "$cores" .ci/run >"$log" 2>&1
  rc=$?
  took=$(($(date +%s) - start))
  if [ "$rc" -eq 0 ]; then
    echo "run $i on cores $cores: passed in $took s"
  else
    failed=1
    # ctest's own lines name each failed or timed-out test.
    bad=$(grep -a -E '\*\*\*(Failed|Timeout|Exception)' "$log" | sed 's/^ *[0-9]*\/[0-9]* Test *#[0-9]*: //; s/ \.\.\..*\*\*\*\([A-Za-z]*\) *\(.*\)/ (\1, \2)/' | tr '\n' ' ')
    # The whole-program runs name each failed program and its tests.
    whole=$(grep -a ': FAILED (status' "$log" | tr '\n' ' ')
    bad="$bad$whole"
    echo "run $i on cores $cores: FAILED (status $rc) after $took s: ${bad:-see $log}"
  fi
  i=$((i + 1))
done
exit "$failed"
