#!/bin/sh
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer (in
# build-sanitize/, beside the normal build; -O1 keeps both the build and the
# instrumented run quick) and runs every test there: a memory fault, a leak
# or undefined behaviour fails its program. scripts/lsan.supp names what
# lives until the process ends by design.
#
# The tests run here as whole programs, each program's tests in one process
# in a shuffled order (scripts/test-whole.sh, which prints the seed and how
# to replay a failed program or shard), so that a test that leaves state
# behind for the next one fails here; the test command (scripts/test.sh) ran
# each of them in a process of its own. An instrumented process takes about
# a tenth of a second to start, so this also spares one start a test.
#
# This build compiles with clang, the normal one with GCC: clang makes the
# instrumented code in two thirds of GCC's time, and the code is checked by
# both compilers' warnings.
#
# The normal build compiles in unity batches; this one compiles file by
# file, so that a file that needs a neighbour's include or file-local helper
# fails here. This costs less than a batched build here and a separate
# check of each file.
set -e
cd "$(dirname "$0")/.."
scripts/install-deps.sh
# A build-sanitize/ configured with another compiler starts anew.
if [ -f build-sanitize/CMakeCache.txt ] &&
  ! grep -q "^CMAKE_CXX_COMPILER:[A-Z]*=.*clang++" build-sanitize/CMakeCache.txt; then
  rm -rf build-sanitize
fi
CC=clang CXX=clang++ scripts/configure.sh build-sanitize -DQUILLMERE_SANITIZE=ON -DQUILLMERE_BENCH=OFF \
  -DCMAKE_BUILD_TYPE=Sanitize -DCMAKE_CXX_FLAGS_SANITIZE="-O1 -g1" -DCMAKE_C_FLAGS_SANITIZE="-O1 -g1" \
  -DCMAKE_UNITY_BUILD=OFF
# A build-sanitize/ configured when it compiled in batches.
if ! grep -q "^CMAKE_UNITY_BUILD:[A-Z]*=OFF$" build-sanitize/CMakeCache.txt; then
  cmake -B build-sanitize -DCMAKE_UNITY_BUILD=OFF >/dev/null
fi
cmake --build build-sanitize -j "$(scripts/jobs.sh)"
# A test's time, which its waits for the programs it starts keep within:
# four times the 300 s a test has in the normal build, as ctest gave the
# sanitizer build's tests.
QUILLMERE_TEST_TIMEOUT=1200 \
ASAN_OPTIONS=halt_on_error=1:detect_leaks=1 \
LSAN_OPTIONS=suppressions="$(pwd)/scripts/lsan.supp":print_suppressions=0 \
UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
  scripts/test-whole.sh build-sanitize
