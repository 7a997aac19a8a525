/*
 * Converts UTF-8 to Latin-1 with a small state machine, and Latin-1 to UTF-8 byte by byte. Outside
 * a sequence need_ is 0 and startSequence looks at the byte; inside one, decode gathers bytes in
 * pending_ until have_ reaches need_. That state outlives a decode call, so a decoder serves one
 * stream, in order, until finish resets it.
 */
#include "dos/bridge/Transcode.h"

namespace standin::bridge {

namespace {

constexpr char Unknown = '?';

bool isContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// The second byte of a sequence has a narrower range after some lead bytes:
// this rules out overlong forms, surrogates and code points above U+10FFFF.
bool secondByteFits(unsigned char lead, unsigned char byte)
{
    switch (lead) {
    case 0xE0: return byte >= 0xA0 && byte <= 0xBF;
    case 0xED: return byte >= 0x80 && byte <= 0x9F;
    case 0xF0: return byte >= 0x90 && byte <= 0xBF;
    case 0xF4: return byte >= 0x80 && byte <= 0x8F;
    default: return isContinuation(byte);
    }
}

}  // namespace

// Leaves need_ at 0 unless the byte opens a sequence, so decode comes back here for the next byte.
// 0xC0, 0xC1 and 0xF5 upwards are refused as lead bytes.
void Utf8ToLatin1::startSequence(unsigned char byte, std::string& out)
{
    if (byte < 0x80) {
        out.push_back(static_cast<char>(byte));
        return;
    }
    if (byte >= 0xC2 && byte <= 0xDF) {
        need_ = 2;
    } else if (byte >= 0xE0 && byte <= 0xEF) {
        need_ = 3;
    } else if (byte >= 0xF0 && byte <= 0xF4) {
        need_ = 4;
    } else {
        out.push_back(Unknown);  // a stray continuation, or a byte UTF-8 never uses
        return;
    }
    pending_[0] = byte;
    have_ = 1;
}

void Utf8ToLatin1::decode(std::string_view bytes, std::string& out)
{
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (need_ == 0) {
            startSequence(byte, out);
            continue;
        }
        // Only the second byte's range depends on the lead: E0 80 is refused at once as overlong,
        // while later bytes need just the continuation bits.
        const bool fits = have_ == 1 ? secondByteFits(pending_[0], byte) : isContinuation(byte);
        if (!fits) {
            // The sequence broke off: one '?' for it, and the byte starts anew.
            out.push_back(Unknown);
            need_ = have_ = 0;
            startSequence(byte, out);
            continue;
        }
        pending_[have_++] = byte;
        if (have_ < need_) {
            continue;
        }
        if (need_ == 2) {
            // C3 A9 gives 0x03 << 6 | 0x29 = 0xE9; C2 85 gives 0x85, a C1 control, and so '?'.
            const unsigned code = (pending_[0] & 0x1Fu) << 6 | (pending_[1] & 0x3Fu);
            out.push_back(code >= 0xA0 && code <= 0xFF ? static_cast<char>(code) : Unknown);
        } else {
            out.push_back(Unknown);  // three or four bytes: above U+00FF
        }
        need_ = have_ = 0;
    }
}

void Utf8ToLatin1::finish(std::string& out)
{
    if (need_ != 0) {
        out.push_back(Unknown);
    }
    need_ = have_ = 0;
}

std::string latin1ToUtf8(std::string_view latin1)
{
    std::string out;
    out.reserve(latin1.size());
    for (const char c : latin1) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80) {
            out.push_back(c);
        } else if (byte < 0xA0) {
            out.push_back('\x1b');
            // 0x9B becomes ESC and 0x5B, which is '['.
            out.push_back(static_cast<char>(byte - 0x40));
        } else {
            // 0xE9 becomes C3 A9: its top two bits go into the lead byte, the low six into the
            // continuation.
            out.push_back(static_cast<char>(0xC0 | byte >> 6));
            out.push_back(static_cast<char>(0x80 | (byte & 0x3F)));
        }
    }
    return out;
}

std::string utf8ToLatin1(std::string_view utf8)
{
    Utf8ToLatin1 decoder;
    std::string out;
    decoder.decode(utf8, out);
    decoder.finish(out);
    return out;
}

}  // namespace standin::bridge
