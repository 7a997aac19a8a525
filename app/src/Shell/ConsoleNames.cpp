#include "ConsoleNames.hpp"

namespace {

constexpr char kUnknown = '?';
constexpr char kEscape = '^';

bool isContinuation(UBYTE byte) { return (byte & 0xC0) == 0x80; }

// The second byte of a sequence has a narrower range after some lead bytes:
// no overlong forms, surrogates or code points above U+10FFFF.
bool secondByteFits(UBYTE lead, UBYTE byte) {
    switch (lead) {
        case 0xE0: return byte >= 0xA0 && byte <= 0xBF;
        case 0xED: return byte >= 0x80 && byte <= 0x9F;
        case 0xF0: return byte >= 0x90 && byte <= 0xBF;
        case 0xF4: return byte >= 0x80 && byte <= 0x8F;
        default: return isContinuation(byte);
    }
}

// The bytes of the UTF-8 character at text[i] (1 for a byte that starts
// none) and its code point (-1 for no character).
ULONG characterAt(const UBYTE* text, ULONG length, ULONG i, LONG& code) {
    const UBYTE lead = text[i];
    code = -1;
    if (lead < 0x80) {
        code = lead;
        return 1;
    }
    ULONG size = 0;
    if (lead >= 0xC2 && lead <= 0xDF) size = 2;
    else if (lead >= 0xE0 && lead <= 0xEF) size = 3;
    else if (lead >= 0xF0 && lead <= 0xF4) size = 4;
    if (size == 0 || i + size > length || !secondByteFits(lead, text[i + 1])) return 1;
    LONG value = lead & (0x7F >> size);
    for (ULONG k = 1; k < size; ++k) {
        if (!isContinuation(text[i + k])) return 1;
        value = value << 6 | (text[i + k] & 0x3F);
    }
    code = value;
    return size;
}

// The page's byte for a character.
char pageByte(LONG code) {
    if (code == '\033') return kEscape;
    if (code == '\t' || (code >= 0x20 && code < 0x7F) || (code >= 0xA0 && code <= 0xFF)) return static_cast<char>(code);
    return kUnknown;
}

}  // namespace

ULONG Completion_ConsoleName(CONST_STRPTR name, ULONG length, STRPTR out) {
    const auto* text = reinterpret_cast<const UBYTE*>(name);
    ULONG written = 0;
    for (ULONG i = 0; i < length;) {
        LONG code = 0;
        i += characterAt(text, length, i, code);
        out[written++] = pageByte(code);
    }
    out[written] = '\0';
    return written;
}
