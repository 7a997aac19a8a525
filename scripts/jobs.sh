#!/bin/sh
# Prints how many compile jobs a build runs at once: four a core, and no
# more than one per 800 MB of the memory available (the biggest compile
# takes about 700 MB). Compiles wait on the disk now and then; and where
# other work keeps the cores busy, the scheduler shares them out by
# process, so a build of a few more jobs than cores keeps its share.
cores=$(nproc)
jobs=$((cores * 4))
available=$(sed -n 's/^MemAvailable: *\([0-9]*\) kB$/\1/p' /proc/meminfo 2>/dev/null)
if [ -n "$available" ]; then
  room=$((available / 800000))
  [ "$room" -lt "$jobs" ] && jobs=$room
fi
[ "$jobs" -lt "$cores" ] && jobs=$cores
echo "$jobs"
