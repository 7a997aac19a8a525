#!/bin/sh
# Checks that every source file compiles on its own, with its own includes
# and file-local names. The builds compile in unity batches, where a file
# that forgot an include, or uses a neighbour's file-local helper, still
# compiles; here each file gets the compiler's whole check (-fsyntax-only:
# parsing, templates instantiated, -Wall -Wextra) with exactly the flags of
# a file-by-file build, configured in DIR (default build-each-file/) with
# scripts/syntax-only.sh as its compiler and linker launcher, so that no code
# and no program is made (the steps an object waits for still run).
# Left out are the files the normal build already compiles one by one: the
# benchmarks. The test files are checked with GoogleTest's header
# precompiled (tests/CMakeLists.txt). A second run checks only what changed.
# Exits non-zero when a file fails, after checking every other.
#
#   scripts/check-each-file.sh [DIR]
set -eu
cd "$(dirname "$0")/.."
dir=${1:-build-each-file}
launcher=$(pwd)/scripts/syntax-only.sh
jobs=$(scripts/jobs.sh)
scripts/install-deps.sh
[ -f "$dir/build.ninja" ] ||
  cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_UNITY_BUILD=OFF -DQUILLMERE_BENCH=OFF \
    -DCMAKE_CXX_COMPILER_LAUNCHER="$launcher" -DCMAKE_C_COMPILER_LAUNCHER="$launcher" \
    -DCMAKE_CXX_LINKER_LAUNCHER="$launcher;--link" -DCMAKE_C_LINKER_LAUNCHER="$launcher;--link" >/dev/null
cd "$dir"
# Every object file of the build, none of its links or other steps.
objects=$(ninja -t targets all | sed -n 's/^\([^:]*\.o\): C[A-Z]*_COMPILER_.*/\1/p')
echo "check-each-file: $(echo "$objects" | wc -l) files, each compiled on its own"
# shellcheck disable=SC2086 # one argument per object file
ninja -k 0 -j "$jobs" $objects
echo "check-each-file: every file compiles on its own"
