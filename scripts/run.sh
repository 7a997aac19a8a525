#!/bin/sh
# Builds the program, makes the demo afresh (scripts/make-demo.sh, in
# build/demo) and runs the program on it: with a display, its windows open
# on the desktop for a person to use; without one (or when the display
# cannot be opened), it runs the tour (scripts/tour.script), which prints its
# main window as text at each step. Arguments go to the program.
set -e
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/configure.sh
cmake --build build --target Quillmere
scripts/make-demo.sh build/demo build/bin
QUILLMERE_PROGRAM_DIR="$PWD/build/demo/program" QUILLMERE_SCRIPT_HEADLESS="$PWD/scripts/tour.script" \
  exec build/bin/Quillmere "$@"
