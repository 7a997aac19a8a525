#ifndef QUILLMERE_SHELL_CONSOLENAMES_HPP
#define QUILLMERE_SHELL_CONSOLENAMES_HPP

// Names as a shell page holds them. The page is one byte a cell, Latin-1,
// while the names dos gives the program are the host's, UTF-8, as the rest
// of the program's text is. What completion puts on the page must reach the
// shell behind it as the very text the page shows: the bridge passes a
// printable Latin-1 byte as that character's UTF-8, but turns a byte
// 0x80-0x9F into ESC and a 7-bit byte, and reads control bytes as keys
// (0x03 interrupts, CR ends the line). So a name keeps only the characters
// that make that trip intact; every other one stands as a mark that the
// shell reads as an ordinary character, and the name is offered mangled but
// inert rather than intact.

#include <exec/types.h>

// Writes the page's form of the length bytes of name to out (room for
// length + 1 bytes: the form is never longer) and returns its length. A
// printable character within Latin-1 and TAB stay (in Latin-1); ESC becomes
// '^'; any other control character, a character beyond Latin-1 and each byte
// that is no part of a UTF-8 character becomes '?'.
ULONG Completion_ConsoleName(CONST_STRPTR name, ULONG length, STRPTR out);

#endif
