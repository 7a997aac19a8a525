#ifndef QUILLMERE_SHELL_JOBKEYS_HPP
#define QUILLMERE_SHELL_JOBKEYS_HPP

// The terminal's job keys (its suspend and quit characters) pressed on a
// cooked page and not yet read: each goes to the reader as a byte of its
// own, once the completed lines typed before it were read, ahead of the
// line being edited. The reader's terminal turns it into its signal.
// Part of the page's instance data: all zero when made.

#include <exec/types.h>

struct JobKeys {
    static constexpr ULONG Maximum = 8;

    ULONG count;
    UBYTE character[Maximum];    // oldest first
    ULONG unreadBefore[Maximum];  // unread bytes of lines before each

    // A job key, with that many bytes of completed lines unread; a key
    // beyond the first eight waiting is dropped (nobody reads them).
    void press(UBYTE key, ULONG unreadBytes);
    // The reader took that many bytes of lines.
    void read(ULONG bytes);
    // The unread lines went: every key is next.
    void dropLines();
    // The oldest key is next, before any line.
    bool due() const { return count != 0 && unreadBefore[0] == 0; }
    // Takes the oldest key.
    UBYTE take();
};

#endif
