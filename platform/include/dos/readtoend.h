#ifndef DOS_READTOEND_H
#define DOS_READTOEND_H

// Stand-in extension (see dos/README.md). Reads a file from its position to its end (for a
// PIPE:, until every writer has closed) and appends every byte, NULs
// included, to text. The text grows once to what it then holds where the
// length is known beforehand (a plain file), and keeps no more than a small
// slack otherwise; where room for a large step cannot be had, it reads on in
// smaller ones. A pipe's writers append to the text while they write; the
// pages of the room it then has beyond its end are given back. DOSTRUE, or DOSFALSE with IoErr() set when a
// read failed (text holds what came before).

#include <string>
#include <exec/types.h>
#include <dos/dos.h>

LONG ReadToEnd(BPTR file, std::string& text);

// Appends to text what a file has for reading now, waiting while there is
// nothing yet and a writer is left (a PIPE:), and returns how many bytes
// came: 0 at the end, -1 with IoErr() set when the read failed. A PIPE:'s
// bytes go from the writes straight into the text, which grows by doubling
// (a reader that feeds on a long output as it comes copies it once).
LONG ReadArrived(BPTR file, std::string& text);

#endif
