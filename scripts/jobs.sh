#!/bin/sh
# Prints how many compile jobs a build runs at once: four a core, and no
# more than one per 800 MB of the memory available (the biggest compile
# takes about 700 MB). Compiles wait on the disk now and then; and where
# other work keeps the cores busy, the scheduler shares them out by
# process, so a build of a few more jobs than cores keeps its share.
cores=$(nproc)
"$(dirname "$0")/within-memory.sh" $((cores * 4)) 800000 "$cores"
