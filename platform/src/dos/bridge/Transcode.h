#ifndef STANDIN_DOS_BRIDGE_TRANSCODE_H
#define STANDIN_DOS_BRIDGE_TRANSCODE_H

// Character sets at the pseudo-terminal: the shell page shows Latin-1, one
// byte a cell, while the Linux side speaks UTF-8.
//
// Output (UTF-8 -> Latin-1) is read in pieces, so the decoder keeps a
// sequence split across two reads and finishes it with the next. Invalid
// bytes, characters above U+00FF and the C1 controls U+0080-U+009F become
// '?': the page never sees 0x80-0x9F, so no byte is read as an 8-bit
// control there.
//
// Input (Latin-1 -> UTF-8): a byte 0x80-0x9F (a C1 control) goes as its
// 7-bit form, ESC and (byte - 0x40), which is how Linux programs read it.

#include <string>
#include <string_view>

namespace standin::bridge {

class Utf8ToLatin1 {
public:
    // Appends the Latin-1 form of the bytes to out; an incomplete sequence
    // at the end is kept for the next call.
    void decode(std::string_view bytes, std::string& out);
    // Ends the stream: a sequence still incomplete becomes '?'.
    void finish(std::string& out);

private:
    void startSequence(unsigned char byte, std::string& out);

    unsigned char pending_[4] = {};
    int have_ = 0;  // bytes of the sequence read so far
    int need_ = 0;  // its length; 0 outside a sequence
};

// The UTF-8 form of Latin-1 text.
std::string latin1ToUtf8(std::string_view latin1);

// A complete UTF-8 text in Latin-1 (for text made whole, such as an echo).
std::string utf8ToLatin1(std::string_view utf8);

}  // namespace standin::bridge

#endif
