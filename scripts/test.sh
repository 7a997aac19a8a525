#!/bin/sh
# Builds everything and runs every test, each in a process of its own
# (ctest). CI's sanitizer stage (scripts/test-sanitize.sh) runs the same
# tests again, each program whole with its tests in a shuffled order.
set -e
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/configure.sh
cmake --build build -j "$(scripts/jobs.sh)"
# A test a core, and two more: the tests are bound by the cores (git's
# starts most of all), and more of them side by side cost more of the
# machine each (on eight cores, twice as many took 8 % longer and a third
# more processor time); the two more keep the tests their share of two
# cores shared with other work.
cd build
ctest --output-on-failure -j "$(($(nproc) + 2))" --timeout 300
