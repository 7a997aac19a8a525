#ifndef QUILLMERE_SHELL_CONSOLENAMES_HPP
#define QUILLMERE_SHELL_CONSOLENAMES_HPP

// Names as a shell page holds them. The page is one byte a cell, Latin-1,
// while the names dos gives the program are the host's, UTF-8, as the rest
// of the program's text is. A name within Latin-1 goes into the page in
// Latin-1, so that the shell behind the page (which reads UTF-8 through the
// bridge) receives the very name; any other name is kept as it is.

#include <exec/types.h>

// Writes the page's form of the length bytes of name to out (room for
// length + 1 bytes: the form is never longer) and returns its length.
ULONG Completion_ConsoleName(CONST_STRPTR name, ULONG length, STRPTR out);

#endif
