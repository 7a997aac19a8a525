/*
 * Checks the string helpers for blanks, trimming, prefixes and suffixes, case, quotes, lines and
 * buffer sizes. Most cases pin down the edges: empty text, empty affixes and bytes outside ASCII.
 * The trimming helpers change their argument in place, so those tests work on copies or named
 * strings and look at them afterwards.
 */
#include <gtest/gtest.h>

#include "AOS/StringUtils.hpp"

namespace {

TEST(StringUtilsTest, IsEmptyTreatsOnlyCLocaleSpaceAsBlank)
{
    EXPECT_TRUE(StringUtils::isEmpty(""));
    EXPECT_TRUE(StringUtils::isEmpty(" "));
    EXPECT_TRUE(StringUtils::isEmpty("\t\n\v\f\r "));
    // 160 is the no-break space in Latin-1, and must not count as blank.
    EXPECT_FALSE(StringUtils::isEmpty(std::string(1, static_cast<char>(160))));
    EXPECT_FALSE(StringUtils::isEmpty(" x "));
    // A text holding one NUL byte has length 1 and is not blank.
    EXPECT_FALSE(StringUtils::isEmpty(std::string(1, '\0')));
}

TEST(StringUtilsTest, TrimRemovesWhiteSpaceAtBothEndsInPlace)
{
    struct Case {
        std::string in, left, right, both;
    };
    const Case cases[] = {
        {"   ", "", "", ""},
        {"line\r\n", "line\r\n", "line", "line"},
        {"\t a b \n", "a b \n", "\t a b", "a b"},
        {"\xA0x\xA0", "\xA0x\xA0", "\xA0x\xA0", "\xA0x\xA0"},
        {"", "", "", ""},
    };
    for (const auto& c : cases) {
        std::string left = c.in, right = c.in, both = c.in;
        StringUtils::trimLeft(left);
        StringUtils::trimRight(right);
        std::string& returned = StringUtils::trim(both);
        EXPECT_EQ(left, c.left) << c.in;
        EXPECT_EQ(right, c.right) << c.in;
        EXPECT_EQ(both, c.both) << c.in;
        // trim returns its own argument, not a copy, so calls can be chained.
        EXPECT_EQ(&returned, &both);
    }
}

TEST(StringUtilsTest, PrefixAndSuffixTests)
{
    struct Case {
        std::string text, affix;
        bool starts, ends;
    };
    // An empty affix matches nothing, not even an empty text, unlike starts_with of the standard
    // library.
    const Case cases[] = {
        {"", "", false, false},
        {"abc", "", false, false},
        {"", "a", false, false},
        {"abc", "abc", true, true},
        {"abc", "abcd", false, false},
        {"abc", "ab", true, false},
        {"abc", "bc", false, true},
        {"fatal: no", "fatal:", true, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(StringUtils::startsWith(c.text, c.affix), c.starts) << c.text << "|" << c.affix;
        EXPECT_EQ(StringUtils::endsWith(c.text, c.affix), c.ends) << c.text << "|" << c.affix;
    }
}

TEST(StringUtilsTest, AnyFormsTryEveryEntryAndRejectEmptyText)
{
    const std::vector<std::string> prefixes{"fatal:", "error:"};
    EXPECT_TRUE(StringUtils::startsWithAny("error: x", prefixes));
    EXPECT_TRUE(StringUtils::startsWithAny("fatal: x", {"error:", "fatal:"}));
    EXPECT_FALSE(StringUtils::startsWithAny("warning: x", prefixes));
    // An empty entry in the list does not match an empty text either; the next line checks the
    // same with an explicit vector.
    EXPECT_FALSE(StringUtils::startsWithAny("", {""}));
    EXPECT_FALSE(StringUtils::startsWithAny("", std::vector<std::string>{""}));
    EXPECT_FALSE(StringUtils::startsWithAny("x", std::vector<std::string>{}));

    EXPECT_TRUE(StringUtils::endsWithAny("a.txt", {".md", ".txt"}));
    EXPECT_FALSE(StringUtils::endsWithAny("", {""}));

    std::string padded = "  a.txt \n";
    EXPECT_TRUE(StringUtils::trimAndEndsWithAny(padded, {".txt"}));
    // The caller's string stays trimmed after the test of its ending.
    EXPECT_EQ(padded, "a.txt");
    std::string other = " b.md ";
    EXPECT_TRUE(StringUtils::trimAndEndsWith(other, ".md"));
    EXPECT_EQ(other, "b.md");
}

TEST(StringUtilsTest, ToLowerTouchesOnlyAsciiLetters)
{
    // '@' and '[' are the direct neighbours of 'A' and 'Z' in ASCII, so a range that is off by one
    // would show. The last two bytes are one UTF-8 letter and stay untouched.
    EXPECT_EQ(StringUtils::toLower("AbC-Z@[\xC3\x89"), "abc-z@[\xC3\x89");
}

TEST(StringUtilsTest, EscapeQuotesEscapesEveryQuote)
{
    EXPECT_EQ(StringUtils::escapeQuotes("say \"hi\"\""), "say \\\"hi\\\"\\\"");
}

TEST(StringUtilsTest, SplitLines)
{
    using V = std::vector<std::string>;
    // A line feed ends a line and does not open another: empty text has no lines, "\n" has one
    // empty line, and "a\r\nb\n" has two. The carriage return stays part of its line.
    EXPECT_EQ(StringUtils::splitLines(""), V{});
    EXPECT_EQ(StringUtils::splitLines("\n"), V{""});
    EXPECT_EQ(StringUtils::splitLines("a\n\nb"), (V{"a", "", "b"}));
    EXPECT_EQ(StringUtils::splitLines("a\r\nb\n"), (V{"a\r", "b"}));
}

TEST(StringUtilsTest, NullSeparatedSizeCountsOneTerminatorPerText)
{
    EXPECT_EQ(StringUtils::nullSeparatedSize({}), 0u);
    // Each text counts its length plus one: 1 + 3 + 4 = 8 bytes, so an empty text still takes one.
    EXPECT_EQ(StringUtils::nullSeparatedSize({"", "ab", "cde"}), 1u + 3u + 4u);
}

}  // namespace
