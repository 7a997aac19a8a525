/*
 * Converts file names between UTF-8 and Latin-1 and compares them without case. Text counts as
 * UTF-8 when it passes a strict check, otherwise as Latin-1; plain ASCII is the same in both. The
 * functions keep no state and work on bytes, so a caller must know which form it holds.
 */
#include "dos/HostNames.h"

namespace standin::dos {

namespace {

// Continuation bytes have the top bits 10, that is 0x80 to 0xBF.
bool isContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

bool hasHighBytes(std::string_view text)
{
    for (const char c : text)
        if (static_cast<unsigned char>(c) >= 0x80) return true;
    return false;
}

// Strict UTF-8: no overlong forms, surrogates or code points above U+10FFFF.
bool isUtf8(std::string_view text)
{
    size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        size_t length = 1;
        unsigned char low = 0x80, high = 0xBF;  // the second byte's range
        if (lead < 0x80) {
            ++i;
            continue;
        } else if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            // E0 A0 begins at U+0800, the first code point that needs three bytes; ED 9F ends at
            // U+D7FF, just before the surrogates.
            if (lead == 0xE0) low = 0xA0;
            if (lead == 0xED) high = 0x9F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            // F0 90 begins at U+10000, and F4 8F ends at U+10FFFF.
            if (lead == 0xF0) low = 0x90;
            if (lead == 0xF4) high = 0x8F;
        } else {
            return false;
        }
        // Tested before the following bytes are read, so a sequence cut off at the end is refused.
        if (i + length > text.size()) return false;
        const auto second = static_cast<unsigned char>(text[i + 1]);
        if (second < low || second > high) return false;
        for (size_t k = 2; k < length; ++k)
            if (!isContinuation(static_cast<unsigned char>(text[i + k]))) return false;
        i += length;
    }
    return true;
}

unsigned char foldLatin1(unsigned char c)
{
    if (c >= 'A' && c <= 'Z') return static_cast<unsigned char>(c + 0x20);
    // Capitals lie 0x20 below their small letters: 0xC4 becomes 0xE4. 0xD7 is the multiplication
    // sign and no letter; 0xDF has no capital in Latin-1 and lies outside the range.
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return static_cast<unsigned char>(c + 0x20);
    return c;
}

}  // namespace

std::string latin1FormOf(std::string_view hostName)
{
    // The check also guarantees that a second byte follows each lead byte read in the loop.
    if (!hasHighBytes(hostName) || !isUtf8(hostName)) return std::string(hostName);
    std::string out;
    out.reserve(hostName.size());
    for (size_t i = 0; i < hostName.size(); ++i) {
        const auto lead = static_cast<unsigned char>(hostName[i]);
        if (lead < 0x80) {
            out.push_back(static_cast<char>(lead));
        } else if (lead <= 0xC3) {  // two bytes up to U+00FF
            out.push_back(static_cast<char>((lead & 0x1F) << 6 | (static_cast<unsigned char>(hostName[++i]) & 0x3F)));
        } else {
            return std::string(hostName);  // beyond Latin-1
        }
    }
    return out;
}

// Each high byte becomes two: 0xE4 gives 0xC3 0xA4. Twice the length is therefore always enough
// room.
std::string utf8FormOf(std::string_view latin1Name)
{
    if (!hasHighBytes(latin1Name)) return {};
    std::string out;
    out.reserve(latin1Name.size() * 2);
    for (const char c : latin1Name) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80) {
            out.push_back(c);
        } else {
            out.push_back(static_cast<char>(0xC0 | byte >> 6));
            out.push_back(static_cast<char>(0x80 | (byte & 0x3F)));
        }
    }
    return out;
}

std::string hostNameOf(std::string_view platformName)
{
    if (isUtf8(platformName)) return std::string(platformName);
    // ASCII and empty names have passed as UTF-8 above, so the empty result that utf8FormOf gives
    // for them cannot occur here.
    return utf8FormOf(platformName);
}

// Compares byte by byte as Latin-1. In UTF-8 names only ASCII letters match across case, as the
// second bytes of accented letters are not folded.
bool sameNameNoCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (foldLatin1(static_cast<unsigned char>(a[i])) != foldLatin1(static_cast<unsigned char>(b[i]))) return false;
    return true;
}

}  // namespace standin::dos
