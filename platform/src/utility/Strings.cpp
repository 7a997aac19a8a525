/*
 * Changes case and compares strings by the Latin-1 table, whatever the host's locale. Both
 * comparisons pass each byte through ToUpper and return -1 or 1 at the first difference, so order
 * follows the upper-case codes.
 */
#include <proto/utility.h>

namespace {

// 0xD7 is the multiplication sign, which sits among the letters.
bool isLatin1Upper(unsigned c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7);
}

bool isLatin1Lower(unsigned c)
{
    return (c >= 'a' && c <= 'z') || (c >= 0xE0 && c <= 0xFE && c != 0xF7);
}

}  // namespace

// 0xE9 becomes 0xC9; 0xDF and 0xFF have no capital in Latin-1 and stay.
UBYTE ToUpper(ULONG character)
{
    const unsigned c = character & 0xff;
    return static_cast<UBYTE>(isLatin1Lower(c) ? c - 0x20 : c);
}

UBYTE ToLower(ULONG character)
{
    const unsigned c = character & 0xff;
    return static_cast<UBYTE>(isLatin1Upper(c) ? c + 0x20 : c);
}

LONG Strnicmp(CONST_STRPTR string1, CONST_STRPTR string2, LONG length)
{
    const auto* a = reinterpret_cast<const unsigned char*>(string1);
    const auto* b = reinterpret_cast<const unsigned char*>(string2);
    for (LONG i = 0; i < length; ++i) {
        const int ca = ToUpper(a[i]);
        const int cb = ToUpper(b[i]);
        if (ca != cb) {
            return ca < cb ? -1 : 1;
        }
        // Both strings end here, so bytes beyond the terminator are not read.
        if (ca == 0) {
            break;
        }
    }
    return 0;
}

LONG Stricmp(CONST_STRPTR string1, CONST_STRPTR string2)
{
    const auto* a = reinterpret_cast<const unsigned char*>(string1);
    const auto* b = reinterpret_cast<const unsigned char*>(string2);
    for (;; ++a, ++b) {
        const int ca = ToUpper(*a);
        const int cb = ToUpper(*b);
        if (ca != cb) {
            return ca < cb ? -1 : 1;
        }
        if (ca == 0) {
            return 0;
        }
    }
}
