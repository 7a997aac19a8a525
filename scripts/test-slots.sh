#!/bin/sh
# How many tests (ctest) or test programs (scripts/test-whole.sh) run side
# by side: one a core and six more. Many tests spend much of their time
# waiting (for an X server, a program's window, git, a timer), and where
# other work keeps the cores busy the scheduler shares them out by process,
# so more tests side by side keep more of the cores for the suite. On two
# cores with two busy processes beside them, ctest took 658 s four side by
# side, 623 s six, 558 s eight, and the sanitizer build's whole programs
# 1,051-1,118 s four, 984 s six. On eight idle cores more cost a little
# (ctest 158 s eight, 163 s twelve, 171 s sixteen: git's starts grow dearer
# side by side). Fewer when memory is short: a test with its X server and
# program, or a sanitizer build's program with its quarantine, takes up to
# some half a gigabyte.
cores=$(nproc)
"$(dirname "$0")/within-memory.sh" $((cores + 6)) 500000 "$cores"
