#!/bin/sh
# scripts/test-whole.sh runs a program whose tests took long under ctest in
# shards through GoogleTest's sharding variables, each shard one run with
# the same seed, every test in exactly one shard; a failed shard is named
# with the line that replays it, and a short program runs whole. The script
# runs from a copy in a scratch tree on a stub build whose "test programs"
# answer as GoogleTest programs do, so a fault here never starts the real
# suite. The scratch tree's path holds a blank, as a user's may.
set -u
source_dir=$1
base=$(mktemp -d)
trap 'rm -rf "$base"' EXIT
tmp="$base/a tree"
mkdir -p "$tmp/scripts" "$tmp/build/tests" "$tmp/build/bin" "$tmp/build/Testing/Temporary"
cp "$source_dir/scripts/test-whole.sh" "$source_dir/scripts/test-slots.sh" "$source_dir/scripts/within-memory.sh" \
  "$tmp/scripts/"

# A stub test program: NAMES are its tests in suite Stub; the test Bad fails.
# Each test run is noted in ran.
stub() {
  cat >"$tmp/build/tests/$1" <<EOF
#!/bin/sh
names="$2"
if [ "\${1-}" = "--gtest_list_tests" ]; then
  echo "Running main() from stub"
  echo "Stub."
  for n in \$names; do echo "  \$n"; done
  exit 0
fi
shards=\${GTEST_TOTAL_SHARDS:-1} index=\${GTEST_SHARD_INDEX:-0}
i=0 count=0 status=0
for n in \$names; do
  if [ \$((i % shards)) -eq "\$index" ]; then
    echo "[ RUN      ] Stub.\$n"
    echo "$1 Stub.\$n \$*" >>"$tmp/ran"
    count=\$((count + 1))
    if [ "\$n" = Bad ]; then echo "[  FAILED  ] Stub.\$n (0 ms)"; status=1; fi
  fi
  i=\$((i + 1))
done
echo "[==========] \$count tests from 1 test suite ran. (0 ms total)"
exit \$status
EOF
  chmod +x "$tmp/build/tests/$1"
}
stub tests_Long "A Bad C D"
stub tests_Short "E F G"
# ctest's times: the long program's tests a minute and a half each, the
# short one's a tenth of a second (a parameterised name has a comment). The
# short one's tests were given a COST, which the cost data holds in place of
# their times: their times come from ctest's last run.
cat >"$tmp/build/Testing/Temporary/CTestCostData.txt" <<'EOF'
Stub.A 1 90.5
Stub.Bad 1 90.5
Stub.C 1 90.5
Stub.D 1 90.5
Stub.E 1 1000
Stub.F  # GetParam() = "x" 1 1000
Stub.G 1 1000
---
EOF
cat >"$tmp/build/Testing/Temporary/LastTest.log" <<'EOF'
Start testing: Dec 17 23:00 UTC
----------------------------------------------------------
1/3 Testing: Stub.E
1/3 Test: Stub.E
Output:
----------------------------------------------------------
[ RUN      ] Stub.E
<end of output>
Test time =   0.10 sec
----------------------------------------------------------
2/3 Testing: Stub.F  # GetParam() = "x"
2/3 Test: Stub.F  # GetParam() = "x"
Test time =   0.10 sec
----------------------------------------------------------
3/3 Testing: Stub.G
3/3 Test: Stub.G
Test time =   0.10 sec
----------------------------------------------------------
End testing: Dec 17 23:00 UTC
EOF

failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

sh "$tmp/scripts/test-whole.sh" "$tmp/build" 77 >"$tmp/out" 2>&1
status=$?
[ "$status" -eq 1 ] || fail "status $status (want 1)"
# The long program runs in four shards, the short one whole.
for i in 1 3 4; do
  grep -q "^tests_Long (shard $i of 4): 1 tests passed" "$tmp/out" || fail "shard $i of tests_Long did not pass"
done
grep -q "^tests_Long (shard 2 of 4): FAILED (status 1) after [0-9]* s: Stub.Bad $" "$tmp/out" ||
  fail "the failed shard is not named with its test"
replay="GTEST_TOTAL_SHARDS=4 GTEST_SHARD_INDEX=1 \"$tmp/build/tests/tests_Long\" --gtest_shuffle --gtest_random_seed=77"
grep -qxF "  replay: $replay" "$tmp/out" || fail "no replay line for the failed shard"
grep -q "^tests_Short: 3 tests passed" "$tmp/out" || fail "tests_Short did not run whole"
# Every test ran once, with the seed.
sort "$tmp/ran" >"$tmp/ran.sorted"
printf '%s\n' "tests_Long Stub.A" "tests_Long Stub.Bad" "tests_Long Stub.C" "tests_Long Stub.D" \
  "tests_Short Stub.E" "tests_Short Stub.F" "tests_Short Stub.G" >"$tmp/want"
cut -d' ' -f1,2 "$tmp/ran.sorted" | cmp -s - "$tmp/want" || fail "not every test ran exactly once: $(cat "$tmp/ran.sorted")"
grep -v -- "--gtest_shuffle --gtest_random_seed=77$" "$tmp/ran" >/dev/null && fail "a run without the seed"
# The replay line, pasted into a shell, runs the failed test again.
rm -f "$tmp/ran"
sh -c "$replay" >/dev/null 2>&1 && fail "the replay line passed"
[ "$(cut -d' ' -f2 "$tmp/ran")" = "Stub.Bad" ] || fail "the replay line ran $(cat "$tmp/ran")"
[ "$failures" -eq 0 ] && echo "all cases passed"
[ "$failures" -eq 0 ]
