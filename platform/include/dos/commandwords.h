#ifndef DOS_COMMANDWORDS_H
#define DOS_COMMANDWORDS_H

// Stand-in extension (see dos/README.md). The words of one command of a
// command line as the command shell parts them (SystemTagList, Execute):
// blanks between words, quoting and its escapes taken off, redirections
// left out. CommandLineWords puts the words of the line's command number
// `command` (0 for the first; a line feed outside quotes ends a command),
// each followed by a NUL, into buffer and returns how many there are. -1
// when there are none to give: IoErr() ERROR_OBJECT_NOT_FOUND when the line
// has no such command, ERROR_BAD_TEMPLATE when it does not parse,
// ERROR_LINE_TOO_LONG when length cannot hold them.

#include <exec/types.h>

LONG CommandLineWords(CONST_STRPTR line, LONG command, STRPTR buffer, LONG length);

#endif
