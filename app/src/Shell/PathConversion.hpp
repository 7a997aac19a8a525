#ifndef QUILLMERE_SHELL_PATHCONVERSION_HPP
#define QUILLMERE_SHELL_PATHCONVERSION_HPP

// Conversion between the platform's path style (volume ended by ':', a
// leading or doubled '/' for the parent drawer) and the Unix style that
// ported tools expect (a leading '/' and the volume, "../", "./", backslash
// escapes). Plain functions over NUL-terminated texts.

#include <exec/types.h>

// Unix style to platform style into a buffer of size bytes (at least 4).
// TRUE when the whole source was converted; on FALSE the destination holds
// the part that fitted, terminated (and closed by a quote when the source
// opened one).
BOOL unixToAmigaPath(CONST_STRPTR source, STRPTR destination, ULONG size);
// Platform style to Unix style; FALSE, with nothing written, when the result
// might not fit in size bytes.
BOOL amigaToUnixPath(CONST_STRPTR source, STRPTR destination, ULONG size);
// Where the directory part of a Unix-style path ends.
CONST_STRPTR unixPathPart(CONST_STRPTR path);
// Where the last component of a Unix-style path starts.
CONST_STRPTR unixFilePart(CONST_STRPTR path);
// A DOS lock of the Unix-style path, converted; 0 when it cannot be converted
// into 1024 bytes or cannot be locked.
BPTR lockUnixPath(CONST_STRPTR path, LONG mode);
void clearBytes(APTR memory, ULONG count);

inline STRPTR unixPathPart(STRPTR path) { return const_cast<STRPTR>(unixPathPart(static_cast<CONST_STRPTR>(path))); }
inline STRPTR unixFilePart(STRPTR path) { return const_cast<STRPTR>(unixFilePart(static_cast<CONST_STRPTR>(path))); }

#endif
