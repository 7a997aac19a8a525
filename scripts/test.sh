#!/bin/sh
# Builds everything and runs every test (each test in its own process).
set -e
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/configure.sh
cmake --build build
cd build
ctest --output-on-failure -j "$(nproc)" --timeout 300
