/*
 * Counts break keys in their place among typed lines: press counts or defers one, read and
 * dropLines release deferred ones, and stamp reports the count that markDue compares.
 */
#include "BreakOrder.hpp"

#include <dos/consoleorder.h>

void BreakOrder::press(ULONG unreadBytes) {
    // With all eight places taken, a further break counts at once instead of being lost.
    if (unreadBytes == 0 || deferred == MaximumDeferred) {
        ++taken;
        return;
    }
    unreadBefore[deferred++] = unreadBytes;
}

void BreakOrder::read(ULONG bytes) {
    ULONG kept = 0;
    // With 5 and 12 bytes before two breaks, read(5) counts the first and leaves the second with
    // 7. Kept entries move down in order.
    for (ULONG i = 0; i < deferred; ++i) {
        if (unreadBefore[i] <= bytes) {
            ++taken;
        } else {
            unreadBefore[kept++] = unreadBefore[i] - bytes;
        }
    }
    deferred = kept;
}

void BreakOrder::dropLines() {
    taken += deferred;
    deferred = 0;
}

void BreakOrder::stamp(struct DosPacket* packet) {
    if (packet->dp_Arg4 != CONSOLE_ORDER_ASKED) return;
    packet->dp_Arg4 = CONSOLE_ORDER_GIVEN;
    packet->dp_Arg5 = static_cast<SIPTR>(taken);
    // Remembers the number given, so markDue stays false until another break takes effect.
    told = taken;
    toldOnce = TRUE;
}

bool BreakOrder::markDue(const struct DosPacket* packet) const {
    return packet->dp_Arg4 == CONSOLE_ORDER_ASKED && (!toldOnce || told != taken);
}
