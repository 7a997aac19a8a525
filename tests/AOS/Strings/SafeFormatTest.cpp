/*
 * Checks the text helpers: filling "{}" place holders, joining, replacing markers, hexadecimal
 * output and making control characters visible. safeFormat reports surplus arguments on stderr
 * instead of throwing, so its tests capture that stream around the calls and compare the text
 * returned and the text written. The escaping tests run tables of input and expected output
 * through literalText and its relatives.
 */
#include <gtest/gtest.h>

#include "AOS/SafeFormat.hpp"

namespace {

using testing::internal::CaptureStderr;
using testing::internal::GetCapturedStderr;

TEST(SafeFormatTest, FillsPlaceHoldersInOrder)
{
    CaptureStderr();
    EXPECT_EQ(safeFormat("git add -- {}", "a.txt"), "git add -- a.txt");
    EXPECT_EQ(safeFormat("{}-{}-{}-{}-{}", "1", "2", "3", "4", "5"), "1-2-3-4-5");
    // A vector fills a single place holder with its entries joined by blanks.
    EXPECT_EQ(safeFormat("{} {}", std::vector<std::string>{"a", "b"}, std::vector<std::string>{"c"}), "a b c");
    EXPECT_EQ(safeFormat("git add -- {}", std::vector<std::string>{"a.txt"}),
              safeFormat("git add -- {}", std::string("a.txt")));
    // An empty vector still uses up its place holder, filling it with nothing, and so causes no
    // message.
    EXPECT_EQ(safeFormat("{}:{}", "x", std::vector<std::string>{}), "x:");
    EXPECT_EQ(GetCapturedStderr(), "");
}

// Filling must continue behind the inserted text. In "{}{}" with "{}" and "x", a new search from
// the start would find the inserted holder and give "x{}" instead of "{}x".
TEST(SafeFormatTest, PlaceHolderInsideAnArgumentIsNeverFilled)
{
    EXPECT_EQ(safeFormat("git clone {} \"{}\"", "a{}b", "dir"), "git clone a{}b \"dir\"");
    EXPECT_EQ(safeFormat("{}{}", "{}", "x"), "{}x");
    EXPECT_EQ(safeFormat("{} {}", "z", std::vector<std::string>{"{}", "{}"}), "z {} {}");
    EXPECT_EQ(safeFormat("{} {}", std::vector<std::string>{"{}"}, std::vector<std::string>{"y"}), "{} y");
}

TEST(SafeFormatTest, ExtraPlaceHoldersStayWithoutMessage)
{
    CaptureStderr();
    EXPECT_EQ(safeFormat("{} and {}", "a"), "a and {}");
    EXPECT_EQ(GetCapturedStderr(), "");
}

// With more arguments than holders the text is still returned, filled as far as it goes. The
// message lists one argN per argument passed, not per argument left over: "x{}" with two arguments
// reports arg0,arg1 and the result "xa".
TEST(SafeFormatTest, MissingPlaceHolderIsReportedWithTheFilledText)
{
    struct Case {
        // A plain function pointer delays the call until stderr is being captured; the lambdas
        // convert to it because they capture nothing.
        std::string (*call)();
        std::string result;
        std::string message;
    };
    const Case cases[] = {
        {[] { return safeFormat("no holder", "a"); }, "no holder", "exception on std::format(arg0)=no holder\n"},
        {[] { return safeFormat("x{}", "a", "b"); }, "xa", "exception on std::format(arg0,arg1)=xa\n"},
        {[] { return safeFormat("{}", "a", "b", "c"); }, "a", "exception on std::format(arg0,arg1,arg2)=a\n"},
        {[] { return safeFormat("", "a", "b", "c", "d"); }, "", "exception on std::format(arg0,arg1,arg2,arg3)=\n"},
        {[] { return safeFormat("{}{}", "a", "b", "c", "d", "e"); }, "ab",
         "exception on std::format(arg0,arg1,arg2,arg3,arg4)=ab\n"},
        {[] { return safeFormat("none", std::vector<std::string>{"a"}); }, "none",
         "exception on std::format(arg0)=none\n"},
        {[] { return safeFormat("{}", "a", std::vector<std::string>{"b"}); }, "a",
         "exception on std::format(arg0,arg1)=a\n"},
        {[] { return safeFormat("{}", std::vector<std::string>{"a"}, std::vector<std::string>{"b"}); }, "a",
         "exception on std::format(arg0,arg1)=a\n"},
    };
    for (const auto& c : cases) {
        CaptureStderr();
        EXPECT_EQ(c.call(), c.result);
        EXPECT_EQ(GetCapturedStderr(), c.message);
    }
}

TEST(SafeFormatTest, Join)
{
    EXPECT_EQ(join({"a", "b", "c"}), "a b c");
    EXPECT_EQ(join({"only"}), "only");
    EXPECT_EQ(join({}), "");
    // An empty entry still gets its separator, hence the leading blank.
    EXPECT_EQ(join({"", "x"}), " x");
}

TEST(SafeFormatTest, ReplaceAllReplacesEveryMarkerOnce)
{
    EXPECT_EQ(replaceAll("[y] - [y] - [y]", "[y]", "2024"), "2024 - 2024 - 2024");
    // The replacement contains the marker itself; searching inside inserted text would never come
    // to an end.
    EXPECT_EQ(replaceAll("<n><n>", "<n>", "a<n>b"), "a<n>ba<n>b");
    EXPECT_EQ(replaceAll("none", "<n>", "x"), "none");
    EXPECT_EQ(replaceAll("aaa", "a", ""), "");
}

TEST(SafeFormatTest, HexTexts)
{
    // Digits are lower case and without leading zeros.
    EXPECT_EQ(toHexString(0x8042C9CB), "0x8042c9cb");
    EXPECT_EQ(toHexString(255), "0xff");
    EXPECT_EQ(toHexString(0), "0x0");
    EXPECT_EQ(toHexString(0xFFFFFFFF), "0xffffffff");

    EXPECT_EQ(pointerToString(reinterpret_cast<const void*>(uintptr_t{0xABCDEF})), "0xabcdef");
    int local = 0;
    // The address differs from run to run, so the text is parsed back and compared as a number.
    const std::string text = pointerToString(&local);
    ASSERT_EQ(text.substr(0, 2), "0x");
    EXPECT_EQ(std::stoull(text.substr(2), nullptr, 16), reinterpret_cast<uintptr_t>(&local));
    // Starting behind "0x", no character may be other than a lower-case hexadecimal digit.
    EXPECT_EQ(text.find_first_not_of("0123456789abcdef", 2), std::string::npos);
}

}  // namespace

namespace {

TEST(LiteralTextTest, EveryEscapeByteIsShownAsAMark)
{
    // Only the escape byte is replaced; the characters of the sequence after it stay readable. An
    // octal escape takes at most three digits, so "\0338pen" is the escape byte followed by
    // "8pen".
    struct Case {
        std::string in;
        std::string out;
    } cases[] = {
        {"notes.txt", "notes.txt"},
        {"", ""},
        {"\033I[5:dev:stdin]notes2.txt", "^[I[5:dev:stdin]notes2.txt"},
        {"\0338pen\033-lit.txt", "^[8pen^[-lit.txt"},
        {"\033cCENTER\033bBOLD.txt", "^[cCENTER^[bBOLD.txt"},
        {"esc\033[2Jx", "esc^[[2Jx"},
        {"end\033", "end^["},
        {"\033", "^["},
        {"\033\033", "^[^["},
        {"caf\xc3\xa9 \033P[ff0000]", "caf\xc3\xa9 ^[P[ff0000]"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(literalText(c.in), c.out) << c.in;
    }
}


// Line ends and the invisible characters that reorder, break or hide text
// are shown, so two different names never look the same; the other
// characters, multi-byte ones and broken sequences included, stay.
TEST(LiteralTextTest, LineEndsAndInvisibleFormatCharactersAreShownVisibly)
{
    // Control characters appear as a caret and the character 0x40 above them: line feed 0x0A
    // becomes ^J, as J is 0x4A. Invisible Unicode characters appear as their code point in angle
    // brackets.
    struct Case {
        std::string in;
        std::string out;
    } cases[] = {
        {"two\nlines.txt", "two^Jlines.txt"},
        {"cr\rx.txt", "cr^Mx.txt"},
        {"crlf\r\n", "crlf^M^J"},
        {"v\vf\f", "v^Kf^L"},
        {"rtl\u202Etxt.exe", "rtl<U+202E>txt.exe"},
        {"\u202A\u202B\u202C\u202D", "<U+202A><U+202B><U+202C><U+202D>"},
        {"\u2066a\u2067b\u2068c\u2069", "<U+2066>a<U+2067>b<U+2068>c<U+2069>"},
        {"\u200E\u200F\u061C", "<U+200E><U+200F><U+061C>"},
        {"line\u2028para\u2029next\u0085", "line<U+2028>para<U+2029>next<U+0085>"},
        {"zero\u200Bwidth\uFEFF\u2060", "zero<U+200B>width<U+FEFF><U+2060>"},
        // Joiners that scripts and emoji need, tabs and other text stay.
        {"\u200C\u200D\t\u00E9\u2014\u20AC", "\u200C\u200D\t\u00E9\u2014\u20AC"},
        // Broken or cut sequences stay as the bytes they are.
        {"\xE2\x80", "\xE2\x80"},
        {"\xE2\x80x\xAE", "\xE2\x80x\xAE"},
        {"\xC2", "\xC2"},
    };
    for (const Case& c : cases) {
        // The failure message prints the escaped form, so a direction override in the input cannot
        // garble the test output.
        EXPECT_EQ(literalText(c.in), c.out) << literalText(c.in);
        // showsLiterally must agree with literalText: true exactly when the conversion changes
        // nothing.
        EXPECT_EQ(showsLiterally(c.in), c.in == c.out) << literalText(c.in);
    }
    // A text of several lines keeps its line feeds as line ends.
    EXPECT_EQ(literalLines("subject\n\n\033bbody\r\n\u202Eend\n"), "subject\n\n^[bbody^M\n<U+202E>end\n");
    std::string built = "\033b";
    // Only the appended part is converted; the raw escape byte already in the target stays as it
    // is.
    appendLiteralText(built, "a\nb\033");
    EXPECT_EQ(built, "\033ba^Jb^[");
}

}  // namespace
