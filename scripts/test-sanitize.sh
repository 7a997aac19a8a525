#!/bin/sh
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer (in
# build-sanitize/, beside the normal build; -O1 keeps both the build and the
# instrumented run quick) and runs every test there: a memory fault, a leak
# or undefined behaviour fails its test. scripts/lsan.supp names what lives
# until the process ends by design.
#
# This build compiles file by file (no unity batches), unlike build/: a
# source file that compiles only because its batch brought in a neighbour's
# include, or a neighbour's file-local helper, fails here.
set -e
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/configure.sh build-sanitize -DQUILLMERE_SANITIZE=ON -DQUILLMERE_BENCH=OFF -DCMAKE_UNITY_BUILD=OFF \
  -DCMAKE_BUILD_TYPE=Sanitize -DCMAKE_CXX_FLAGS_SANITIZE="-O1 -g1" -DCMAKE_C_FLAGS_SANITIZE="-O1 -g1"
# A build-sanitize/ configured before it compiled file by file.
grep -q '^CMAKE_UNITY_BUILD:[A-Z]*=OFF$' build-sanitize/CMakeCache.txt ||
  cmake -B build-sanitize -DCMAKE_UNITY_BUILD=OFF >/dev/null
cmake --build build-sanitize
cd build-sanitize
ASAN_OPTIONS=halt_on_error=1:detect_leaks=1 \
LSAN_OPTIONS=suppressions="$(pwd)/../scripts/lsan.supp":print_suppressions=0 \
UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
  ctest --output-on-failure -j "$(nproc)" --timeout 300
