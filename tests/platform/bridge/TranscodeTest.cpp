/*
 * Checks the conversion between the UTF-8 of a terminal and Latin-1, in both directions. Decoding
 * is tried on whole strings and, through the stateful decoder, on text cut in two. Whatever
 * Latin-1 cannot print becomes question marks.
 */
#include <gtest/gtest.h>

#include <string>

#include "dos/bridge/Transcode.h"

namespace {

using standin::bridge::latin1ToUtf8;
using standin::bridge::utf8ToLatin1;
using standin::bridge::Utf8ToLatin1;

struct DecodeCase {
    const char* name;
    std::string utf8;
    std::string latin1;
};

class Decoding : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(Decoding, GivesLatin1WithQuestionMarksForTheRest) {
    EXPECT_EQ(utf8ToLatin1(GetParam().utf8), GetParam().latin1);
}

// A complete character outside the range gives one mark, and so does a sequence broken off: E2 82
// before b is "?b". Bytes that can never form a character count singly, so the overlong C0 AF
// gives two.
INSTANTIATE_TEST_SUITE_P(
    Output, Decoding,
    ::testing::Values(
        DecodeCase{"ascii", "echo hi\r\n", "echo hi\r\n"},
        DecodeCase{"latin1", "caf\xc3\xa9 \xc3\xbf \xc2\xa0", "caf\xe9 \xff \xa0"},
        DecodeCase{"c1Controls", "\xc2\x80\xc2\x9b\xc2\x9f", "???"},
        DecodeCase{"aboveLatin1", "\xe2\x82\xac \xf0\x9f\x98\x80 \xc4\x80", "? ? ?"},
        DecodeCase{"strayContinuation", "a\x80\xbf" "b", "a??b"},
        DecodeCase{"overlong", "\xc0\xaf \xe0\x80\xaf", "?? ???"},
        DecodeCase{"surrogate", "\xed\xa0\x80", "???"},
        DecodeCase{"brokenOff", "\xc3" "a\xe2\x82" "b", "?a?b"},
        DecodeCase{"cutAtTheEnd", "ok\xe2\x82", "ok?"},
        DecodeCase{"neverUtf8", "\xfe\xff\xf5", "???"}),
    [](const auto& info) { return std::string(info.param.name); });

// Output is read in pieces: a sequence split between two reads is kept whole.
TEST(Decoding, KeepsASequenceSplitAcrossReads) {
    const std::string text = "x\xc3\xa9y\xe2\x82\xacz";
    // Both ends are included, so an empty piece is tried too; cuts 5 and 6 fall inside the
    // three-byte character.
    for (std::size_t cut = 0; cut <= text.size(); ++cut) {
        Utf8ToLatin1 decoder;
        std::string out;
        decoder.decode(text.substr(0, cut), out);
        decoder.decode(text.substr(cut), out);
        decoder.finish(out);
        EXPECT_EQ(out, "x\xe9y?z") << "cut at " << cut;
    }
}

TEST(Encoding, GivesUtf8AndTheSevenBitFormOfC1Controls) {
    EXPECT_EQ(latin1ToUtf8("echo caf\xe9\n"), "echo caf\xc3\xa9\n");
    EXPECT_EQ(latin1ToUtf8("\xa0\xff"), "\xc2\xa0\xc3\xbf");
    // 0x9B (CSI) goes as ESC [, 0x80 as ESC @, 0x9F as ESC _.
    EXPECT_EQ(latin1ToUtf8("\x9b" "A\x80\x9f"), "\x1b[A\x1b@\x1b_");
}

TEST(Encoding, RoundTripsEveryPrintableLatin1Byte) {
    std::string all;
    // Starts at 0xA0 because the controls below it are encoded as escape sequences, which do not
    // decode back to one byte.
    for (int c = 0xA0; c <= 0xFF; ++c) all.push_back(static_cast<char>(c));
    EXPECT_EQ(utf8ToLatin1(latin1ToUtf8(all)), all);
}

}  // namespace
