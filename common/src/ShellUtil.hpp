#ifndef QUILLMERE_COMMON_SHELLUTIL_HPP
#define QUILLMERE_COMMON_SHELLUTIL_HPP

// Small functions over NUL-terminated texts, tasks and consoles, shared by
// the shell tab and the console handler. They allocate nothing and keep no
// state. The copy functions take the destination's size and never write past
// it: a copy that does not fit is cut and still terminated.
//
// A token end is NUL, TAB, SP, LF, CR, comma, semicolon, backslash, slash or
// double quote.

#include <exec/types.h>

struct MsgPort;
struct Process;
struct ConsoleUnit;

// Signals the task behind a PA_SIGNAL port when it is alive and not the
// caller; with skipBackground a process running a background CLI is left
// alone. The port is read only after the stand-in's registry confirmed it is
// a live port. 1 when the task was signalled, else 0.
LONG SignalIfAlive(struct MsgPort* port, ULONG signals, BOOL skipBackground);
// The live CLI process behind the console's writer port, else behind its
// reader port; 0 when the console has no open handle or neither leads to one.
struct Process* FindForegroundProcess(struct ConsoleUnit* console);
// As FindForegroundProcess, without the open-handle test.
struct Process* FindConsoleProcess(struct ConsoleUnit* console);

// "0x" (lower-case x) and hexadecimal digits, else an optional '-' and
// decimal digits; stops at the first other character; wraps on overflow.
LONG ParseNumber(CONST_STRPTR text);
// Hexadecimal digits of either case up to the first other character,
// accumulated pointer-wide (wrapping modulo 2^64) so a port address survives.
IPTR ParseHex(CONST_STRPTR text);

// The first character that is not TAB, SP or a double quote.
CONST_STRPTR SkipBlanks(CONST_STRPTR text);
// The first character that is not TAB or SP.
CONST_STRPTR SkipSpaces(CONST_STRPTR text);
// Characters before the first token end, at most 32767.
WORD TokenLength(CONST_STRPTR text);
// The first token end or ':'.
CONST_STRPTR FindDevicePartEnd(CONST_STRPTR text);

inline STRPTR SkipBlanks(STRPTR text) { return const_cast<STRPTR>(SkipBlanks(static_cast<CONST_STRPTR>(text))); }
inline STRPTR SkipSpaces(STRPTR text) { return const_cast<STRPTR>(SkipSpaces(static_cast<CONST_STRPTR>(text))); }
inline STRPTR FindDevicePartEnd(STRPTR text) {
    return const_cast<STRPTR>(FindDevicePartEnd(static_cast<CONST_STRPTR>(text)));
}

// Copies the token at the start of source.
void CopyToken(CONST_STRPTR source, STRPTR destination, ULONG size);
// Copies up to NUL, LF, CR or ';' (not copied); returns the source's
// character at that stop, also when the copy had to be cut.
CONST_STRPTR CopyUntilLineEnd(CONST_STRPTR source, STRPTR destination, ULONG size);
// In place, every double quote becomes '*' and the quote (the DOS shell's
// escape inside a quoted argument). size is the room of the text's buffer; a
// text whose escaped form would not fit is left unchanged.
void EscapeQuotes(STRPTR text, ULONG size);
// Copies one '/'-separated field; a double quote is copied and toggles a
// quoted state in which '/' is an ordinary character. Returns the character
// behind the ending '/', or 0 when NUL, LF or CR ended the text.
CONST_STRPTR CopyPathField(CONST_STRPTR source, STRPTR destination, ULONG size);
// 1 when the text holds a SP, else 0.
LONG HasSpace(CONST_STRPTR text);
// 1 when the text holds a character the Unix shell behind a page (bash, sh)
// reads specially outside quotes (blanks, controls, ; & | $ ` ( ) ' " \ !
// * ? [ ] < > { } ~ #), else 0: such a name must stand between double quotes.
LONG NeedsShellQuotes(CONST_STRPTR text);
// 1 for the characters a backslash must protect inside double quotes
// ($ ` " \), else 0.
LONG EscapedInShellQuotes(UBYTE c);
// 1 when the byte at index of text (index bytes from its start) stands after
// an odd run of backslashes, so that the shell reads it as itself, else 0.
LONG IsBackslashed(CONST_STRPTR text, ULONG index);

#endif
