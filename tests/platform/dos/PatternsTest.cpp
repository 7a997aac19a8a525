/*
 * Checks pattern matching and path splitting in the DOS library. A pattern goes through two steps:
 * a parse call compiles it into a caller's buffer, then a match call tests text against that
 * compiled form. The plain and NoCase calls are used in pairs, so a pattern is matched under the
 * same case rule it was parsed with.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include <proto/dos.h>

namespace {

struct Case {
    const char* pattern;
    const char* text;
    bool noCase;
    bool matches;
};

TEST(Patterns, MatchTable) {
    const Case cases[] = {
        {"#?", "", false, true},
        {"#?.txt", "a.txt", false, true},
        {"#?.txt", "a.TXT", false, false},
        {"#?.txt", "a.TXT", true, true},
        {"#?.txt", "a.txt.bak", true, false},
        {"quillmere.#?", "Quillmere.1.blob", true, true},
        {"quillmere.#?", "xquillmere.1", true, false},
        {"?", "ab", false, false},
        {"a?c", "abc", false, true},
        {"#a", "aaa", false, true},
        {"#a", "aab", false, false},
        {"(foo|bar).c", "bar.c", false, true},
        {"(foo|bar).c", "baz.c", false, false},
        {"~(#?.info)", "x.info", false, false},
        {"~(#?.info)", "x.txt", false, true},
        {"[a-c]x", "bx", false, true},
        {"[a-c]x", "dx", false, false},
        {"[~a-c]x", "dx", false, true},
        {"*.c", "main.c", false, true},
        {"a'?", "a?", false, true},
        {"a'?", "ab", false, false},
        {"%", "", false, true},
        {"#(ab)", "ababab", false, true},
    };
    for (const auto& c : cases) {
        // Sized at twice the pattern plus two, as the parse calls expect, since the compiled form
        // can outgrow its source: "#?" gets 6 bytes.
        std::vector<char> compiled(std::strlen(c.pattern) * 2 + 2);
        LONG wild = c.noCase ? ParsePatternNoCase(c.pattern, compiled.data(), compiled.size())
                             : ParsePattern(c.pattern, compiled.data(), compiled.size());
        ASSERT_GE(wild, 0) << c.pattern;
        LONG got = c.noCase ? MatchPatternNoCase(compiled.data(), c.text) : MatchPattern(compiled.data(), c.text);
        EXPECT_EQ(got != 0, c.matches) << c.pattern << " against \"" << c.text << "\"";
    }
}

TEST(Patterns, ParseReportsWildcardsAndErrors) {
    char buffer[64];
    EXPECT_EQ(ParsePatternNoCase("plain.txt", buffer, sizeof buffer), 0);
    EXPECT_EQ(ParsePatternNoCase("#?.txt", buffer, sizeof buffer), 1);
    EXPECT_EQ(ParsePatternNoCase("(a|b", buffer, sizeof buffer), -1);
    // The same pattern parsed above, so the 4-byte limit alone causes this failure.
    EXPECT_EQ(ParsePatternNoCase("#?.txt", buffer, 4), -1) << "buffer too small";
}

TEST(PathParts, FilePartPathPartAndAddPart) {
    EXPECT_STREQ(FilePart("Work:a/b.txt"), "b.txt");
    EXPECT_STREQ(FilePart("Work:"), "");
    EXPECT_STREQ(FilePart("name"), "name");
    const char* path = "Work:a/b.txt";
    // Offset 6 is the slash after "Work:a", so the separator is not part of the drawer's path.
    EXPECT_EQ(PathPart(path) - path, 6);
    char buffer[32] = "Work:";
    ASSERT_TRUE(AddPart(buffer, "a", sizeof buffer));
    EXPECT_STREQ(buffer, "Work:a");
    ASSERT_TRUE(AddPart(buffer, "b", sizeof buffer));
    EXPECT_STREQ(buffer, "Work:a/b");
    // The name's 32 characters alone fill the buffer, leaving no room for the existing path or the
    // ending null.
    EXPECT_FALSE(AddPart(buffer, "a-name-that-does-not-fit-in-here", sizeof buffer));
}

}  // namespace
