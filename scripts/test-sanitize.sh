#!/bin/sh
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer (in
# build-sanitize/, beside the normal build; -O1 keeps both the build and the
# instrumented run quick) and runs every test there: a memory fault, a leak
# or undefined behaviour fails its test. scripts/lsan.supp names what lives
# until the process ends by design.
#
# This build compiles with clang, the normal one with GCC: clang makes the
# instrumented code in two thirds of GCC's time, and the code is checked by
# both compilers' warnings.
#
# This build compiles in unity batches, the tests too, as the normal one
# does; that each file also compiles on its own is checked by
# scripts/check-each-file.sh.
set -e
cd "$(dirname "$0")/.."
scripts/install-deps.sh
# A build-sanitize/ configured with another compiler starts anew.
if [ -f build-sanitize/CMakeCache.txt ] &&
  ! grep -q "^CMAKE_CXX_COMPILER:[A-Z]*=.*clang++" build-sanitize/CMakeCache.txt; then
  rm -rf build-sanitize
fi
CC=clang CXX=clang++ scripts/configure.sh build-sanitize -DQUILLMERE_SANITIZE=ON -DQUILLMERE_BENCH=OFF \
  -DCMAKE_BUILD_TYPE=Sanitize -DCMAKE_CXX_FLAGS_SANITIZE="-O1 -g1" -DCMAKE_C_FLAGS_SANITIZE="-O1 -g1"
# A build-sanitize/ configured when it compiled file by file.
if grep -q "^CMAKE_UNITY_BUILD:[A-Z]*=OFF$" build-sanitize/CMakeCache.txt; then
  cmake -B build-sanitize -DCMAKE_UNITY_BUILD=ON >/dev/null
fi
cmake --build build-sanitize -j "$(scripts/jobs.sh)"
cd build-sanitize
# Twice as many tests as cores, as scripts/test.sh runs them.
ASAN_OPTIONS=halt_on_error=1:detect_leaks=1 \
LSAN_OPTIONS=suppressions="$(pwd)/../scripts/lsan.supp":print_suppressions=0 \
UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
  ctest --output-on-failure -j "$(($(nproc) * 2))" --timeout 300
