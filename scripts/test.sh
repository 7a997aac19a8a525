#!/bin/sh
# Builds everything and runs every test: first each test in its own process
# (ctest), then each test program whole with its tests in a shuffled order.
set -e
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/configure.sh
cmake --build build -j "$(scripts/jobs.sh)"
# Most tests wait on git, shells and X servers more than they compute: twice
# as many tests as cores keep the cores busy.
(cd build && ctest --output-on-failure -j "$(($(nproc) * 2))" --timeout 300)
scripts/test-whole.sh build
