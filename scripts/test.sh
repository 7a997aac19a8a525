#!/bin/sh
# Builds everything and runs every test, each in a process of its own
# (ctest). CI's sanitizer stage (scripts/test-sanitize.sh) runs the same
# tests again, each program whole with its tests in a shuffled order.
set -e
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/configure.sh
cmake --build build -j "$(scripts/jobs.sh)"
# Most tests wait on git, shells and X servers more than they compute: twice
# as many tests as cores keep the cores busy.
cd build
ctest --output-on-failure -j "$(($(nproc) * 2))" --timeout 300
