#!/bin/sh
# Builds everything and runs every test: first each test in its own process
# (ctest), then each test program whole with its tests in a shuffled order.
set -e
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/configure.sh
cmake --build build
(cd build && ctest --output-on-failure -j "$(nproc)" --timeout 300)
scripts/test-whole.sh build
