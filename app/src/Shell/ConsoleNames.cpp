#include "ConsoleNames.hpp"

#include <cstring>

namespace {

bool isContinuation(UBYTE byte) { return (byte & 0xC0) == 0x80; }

// The Latin-1 character of the UTF-8 sequence at text[i], or -1 when the
// bytes there are no character within U+00FF. ASCII is itself.
int latin1At(const UBYTE* text, ULONG length, ULONG i) {
    if (text[i] < 0x80) return text[i];
    if ((text[i] == 0xC2 || text[i] == 0xC3) && i + 1 < length && isContinuation(text[i + 1]))
        return (text[i] & 0x1F) << 6 | (text[i + 1] & 0x3F);
    return -1;
}

}  // namespace

ULONG Completion_ConsoleName(CONST_STRPTR name, ULONG length, STRPTR out) {
    const auto* text = reinterpret_cast<const UBYTE*>(name);
    ULONG written = 0;
    for (ULONG i = 0; i < length; ++i) {
        const int c = latin1At(text, length, i);
        if (c < 0) {
            std::memcpy(out, name, length);  // beyond Latin-1, or not UTF-8
            out[length] = '\0';
            return length;
        }
        if (c >= 0x80) ++i;
        out[written++] = static_cast<char>(c);
    }
    out[written] = '\0';
    return written;
}
