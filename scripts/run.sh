#!/bin/sh
# Builds the program with its data drawers and runs it; arguments go to it.
set -e
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/configure.sh
cmake --build build --target Quillmere
exec build/bin/Quillmere "$@"
