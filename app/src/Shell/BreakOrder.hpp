#ifndef QUILLMERE_SHELL_BREAKORDER_HPP
#define QUILLMERE_SHELL_BREAKORDER_HPP

// Where a page's break keys stand among the lines typed on it, as told to a
// reader that asks for it (dos/consoleorder.h): the break signal reaches the
// reader at once, the lines later, through the console's handler.
//
// A break takes effect when it is pressed, unless completed lines the reader
// has not read wait before it: then once they are read, so that an end of
// file comes after every line typed before it. Part of the page's instance
// data: all zero when made.

#include <dos/dosextens.h>
#include <exec/types.h>

struct BreakOrder {
    static constexpr ULONG MaximumDeferred = 8;

    ULONG taken;     // break keys that took effect
    ULONG told;      // the number the last answer to an asking reader carried
    ULONG deferred;  // breaks waiting behind unread lines
    ULONG unreadBefore[MaximumDeferred];  // unread bytes before each, oldest first
    BOOL toldOnce;   // an asking reader had an answer: it knows the page counts

    // A break key, with that many bytes of completed lines unread.
    void press(ULONG unreadBytes);
    // The reader took that many bytes.
    void read(ULONG bytes);
    // The unread lines went: every deferred break takes effect.
    void dropLines();
    // An answer: a packet that asks gets the number of breaks before it.
    void stamp(struct DosPacket* packet);
    // The packet asks and there is news for it: a break took effect that it
    // was not told of, or it is the first to ask (so that its reader knows
    // from the start that breaks come in their place).
    bool markDue(const struct DosPacket* packet) const;
};

#endif
