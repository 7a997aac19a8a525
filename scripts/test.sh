#!/bin/sh
# Builds everything and runs every test, each in a process of its own
# (ctest). CI's sanitizer stage (scripts/test-sanitize.sh) runs the same
# tests again, each program whole with its tests in a shuffled order.
set -e
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/configure.sh
cmake --build build -j "$(scripts/jobs.sh)"
# As many tests side by side as scripts/test-slots.sh says.
cd build
ctest --output-on-failure -j "$(../scripts/test-slots.sh)" --timeout 300
