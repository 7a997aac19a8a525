#!/bin/sh
# Builds the program, makes the demo afresh (scripts/make-demo.sh, in
# build/demo) and runs the program on it: with a display, its windows open
# on the desktop for a person to use; without one (or when the display
# cannot be opened), it runs the tour (scripts/tour.script), which prints its
# main window as text at each step. Arguments go to the program. The program
# starts in its own drawer, as the platform's launcher starts it, where it
# finds the console handler's drawer (skelda/). Git runs in the demo's own
# configuration (scripts/in-demo.sh), never the user's.
set -e
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/configure.sh
cmake --build build --target Quillmere
scripts/make-demo.sh build/demo build/bin
root=$PWD
cd build/bin
QUILLMERE_PROGRAM_DIR="$root/build/demo/program" QUILLMERE_SCRIPT_HEADLESS="$root/scripts/tour.script" \
  exec "$root/scripts/in-demo.sh" "$root/build/demo" ./Quillmere "$@"
