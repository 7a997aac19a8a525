#!/bin/sh
# Prints how many compile jobs a build runs at once: one a core on an idle
# machine, where more jobs than cores only thrash the caches (eight idle
# cores built everything in 81 s eight at once, 118 s twenty-nine at once);
# and three more for each process already running, up to four a core, since
# where other work keeps the cores busy the scheduler shares them out by
# process, so a build of more jobs than cores keeps its share. No more than
# one per 800 MB of the memory available (the biggest compile takes about
# 700 MB).
cores=$(nproc)
# The processes running or ready to run this moment, this script's reader
# among them.
running=$(sed -n 's/^procs_running \([0-9]*\)$/\1/p' /proc/stat 2>/dev/null)
others=$((${running:-1} - 1))
[ "$others" -lt 0 ] && others=0
jobs=$((cores + 3 * others))
[ "$jobs" -gt $((cores * 4)) ] && jobs=$((cores * 4))
"$(dirname "$0")/within-memory.sh" "$jobs" 800000 "$cores"
