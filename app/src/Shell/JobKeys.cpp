/*
 * Queues keys in parallel arrays, each with a countdown of line bytes that read() lowers until the
 * front key is due for take().
 */
#include "JobKeys.hpp"

void JobKeys::press(UBYTE key, ULONG unreadBytes) {
    if (count == Maximum) return;
    character[count] = key;
    unreadBefore[count] = unreadBytes;
    ++count;
}

void JobKeys::read(ULONG bytes) {
    // Stops at 0, as the unsigned count would wrap: 5 less 8 gives 0.
    for (ULONG i = 0; i < count; ++i) unreadBefore[i] = unreadBefore[i] > bytes ? unreadBefore[i] - bytes : 0;
}

void JobKeys::dropLines() {
    for (ULONG i = 0; i < count; ++i) unreadBefore[i] = 0;
}

// Needs count above 0, which a true due() ensures.
UBYTE JobKeys::take() {
    const UBYTE key = character[0];
    for (ULONG i = 1; i < count; ++i) {
        character[i - 1] = character[i];
        unreadBefore[i - 1] = unreadBefore[i];
    }
    --count;
    return key;
}
