#!/bin/sh
# Prints COUNT, or fewer when the memory available holds fewer than COUNT
# of KB kilobytes each, but never fewer than LEAST.
#
#   scripts/within-memory.sh COUNT KB LEAST
count=$1
available=$(sed -n 's/^MemAvailable: *\([0-9]*\) kB$/\1/p' /proc/meminfo 2>/dev/null)
if [ -n "$available" ]; then
  room=$((available / $2))
  [ "$room" -lt "$count" ] && count=$room
fi
[ "$count" -lt "$3" ] && count=$3
echo "$count"
