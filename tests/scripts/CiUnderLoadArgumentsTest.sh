#!/bin/sh
# scripts/ci-under-load.sh takes RUNS as an integer >= 1 and BUSY as an
# integer >= 0; anything else prints the usage and exits with status 2
# before it runs anything. The script runs from a copy in a scratch tree
# whose .ci/run only counts its calls, so a fault here never starts the
# real suite.
set -u
source_dir=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$tmp/scripts" "$tmp/.ci"
cp "$source_dir/scripts/ci-under-load.sh" "$tmp/scripts/"
printf '#!/bin/sh\necho run >> "$(dirname "$0")/calls"\n' > "$tmp/.ci/run"
chmod +x "$tmp/.ci/run"

failures=0
# expect STATUS CALLS ARGS...: the exit status and how many runs were made.
expect() {
  want_status=$1 want_calls=$2
  shift 2
  rm -f "$tmp/.ci/calls"
  sh "$tmp/scripts/ci-under-load.sh" "$@" >"$tmp/out" 2>"$tmp/err"
  status=$?
  calls=0
  [ -f "$tmp/.ci/calls" ] && calls=$(wc -l < "$tmp/.ci/calls")
  calls=$((calls + 0))
  if [ "$status" -ne "$want_status" ] || [ "$calls" -ne "$want_calls" ]; then
    echo "FAIL: ci-under-load.sh $*: status $status (want $want_status), $calls runs (want $want_calls)"
    cat "$tmp/err"
    failures=$((failures + 1))
  elif [ "$want_status" -eq 2 ] && ! grep -q '^usage: ' "$tmp/err"; then
    echo "FAIL: ci-under-load.sh $*: no usage on the error output"
    failures=$((failures + 1))
  fi
}

for runs in abc 1.5 0 -3 '' +1 ' 2' 1e2; do
  expect 2 0 0 "$runs"
done
for busy in abc 1.5 -1 '' +1; do
  expect 2 0 0 1 "$busy"
done
expect 2 0 0 1 0 extra
# Good values run the stub that many times; BUSY 0 starts no busy work,
# and a leading zero is not read as octal.
expect 0 2 0 2 0
expect 0 1 0 1 1
expect 0 8 0 08 0
[ "$failures" -eq 0 ] && echo "all cases passed"
[ "$failures" -eq 0 ]
