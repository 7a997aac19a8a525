#ifndef DOS_READTOEND_H
#define DOS_READTOEND_H

// Stand-in extension (see dos/README.md). Reads a file from its position to its end (for a
// PIPE:, until every writer has closed) and appends every byte, NULs
// included, to text. The text grows once to what it then holds where the
// length is known beforehand (a pipe, a plain file), and keeps no more than
// a small slack otherwise; where room for a large step cannot be had, it
// reads on in smaller ones. DOSTRUE, or DOSFALSE with IoErr() set when a
// read failed (text holds what came before).

#include <string>
#include <exec/types.h>
#include <dos/dos.h>

LONG ReadToEnd(BPTR file, std::string& text);

#endif
