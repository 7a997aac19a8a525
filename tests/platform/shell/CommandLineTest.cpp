/*
 * Checks what parseCommandLines makes of shell text: the words of each command, its redirects, or
 * an error. Table cases each hold one command and share one parameterised test, while the plain
 * tests below cover text of several lines and text that is refused.
 */
#include <gtest/gtest.h>

#include "dos/shell/CommandLine.h"

using standin::shell::parseCommandLines;

namespace {

struct LineCase {
    const char* line;
    std::vector<std::string> words;
    const char* input;   // nullptr: none
    const char* output;  // nullptr: none
    bool append;
};

// GoogleTest finds this by argument-dependent lookup and names a failing case by its line.
void PrintTo(const LineCase& c, std::ostream* os)
{
    *os << c.line;
}

class CommandLineWords : public testing::TestWithParam<LineCase> {};

TEST_P(CommandLineWords, SplitsQuotesAndRedirects)
{
    const LineCase& c = GetParam();
    const auto parsed = parseCommandLines(c.line);
    ASSERT_EQ(parsed.error, "");
    ASSERT_EQ(parsed.commands.size(), 1u);
    const auto& command = parsed.commands.front();
    EXPECT_EQ(command.words, c.words);
    // Presence is compared apart from the name, so a redirect found where the case has nullptr
    // fails too.
    EXPECT_EQ(command.input.has_value(), c.input != nullptr);
    if (c.input) {
        EXPECT_EQ(*command.input, c.input);
    }
    EXPECT_EQ(command.output.has_value(), c.output != nullptr);
    if (c.output) {
        EXPECT_EQ(*command.output, c.output);
        EXPECT_EQ(command.appendOutput, c.append);
    }
}

// Inside quotes * escapes: *" gives a quote, ** a star, *n a newline and *e the escape character,
// while *x stays as it is. Outside quotes * is plain text. A redirect sign counts only at the
// start of a word, so a>b is one word.
INSTANTIATE_TEST_SUITE_P(
    Table, CommandLineWords,
    testing::Values(
        LineCase{"git  status\t--short ", {"git", "status", "--short"}, nullptr, nullptr, false},
        LineCase{"git commit -m \"a b\"", {"git", "commit", "-m", "a b"}, nullptr, nullptr, false},
        LineCase{R"(x "say *"hi*"" "**" "a*nb" "*e" "*x")", {"x", "say \"hi\"", "*", "a\nb", "\x1b", "*x"},
                 nullptr, nullptr, false},
        LineCase{R"~(x "$(id); a|b & `c` >d <e")~", {"x", "$(id); a|b & `c` >d <e"}, nullptr, nullptr, false},
        LineCase{"x \"\" y", {"x", "", "y"}, nullptr, nullptr, false},
        LineCase{"x remote.\"a b\".url", {"x", "remote.a b.url"}, nullptr, nullptr, false},
        LineCase{"x *.c a*b $HOME ~ ;", {"x", "*.c", "a*b", "$HOME", "~", ";"}, nullptr, nullptr, false},
        LineCase{"git show \"HEAD:a\" > \"T:out file\"", {"git", "show", "HEAD:a"}, nullptr, "T:out file", false},
        LineCase{"x >out y", {"x", "y"}, nullptr, "out", false},
        LineCase{"x >>log <in", {"x"}, "in", "log", true},
        LineCase{"x a>b c<d", {"x", "a>b", "c<d"}, nullptr, nullptr, false}));

TEST(CommandLine, LinesAreCommandsOfTheirOwn)
{
    // A newline ends a command and blank lines give none, but *n inside quotes puts a newline into
    // the word.
    const auto parsed = parseCommandLines("a 1\n\n  \nb \"2*n3\"\n");
    ASSERT_EQ(parsed.error, "");
    ASSERT_EQ(parsed.commands.size(), 2u);
    EXPECT_EQ(parsed.commands[0].words, (std::vector<std::string>{"a", "1"}));
    EXPECT_EQ(parsed.commands[1].words, (std::vector<std::string>{"b", "2\n3"}));
}

TEST(CommandLine, RefusesBrokenLines)
{
    // In the second line *" is an escaped quote, so the string stays open; in the last the newline
    // comes before any file name.
    for (const char* line : {"git commit -m \"open", "x \"a*\"", "x >", "x > \n"}) {
        const auto parsed = parseCommandLines(line);
        EXPECT_NE(parsed.error, "") << line;
        EXPECT_TRUE(parsed.commands.empty()) << line;
    }
    EXPECT_TRUE(parseCommandLines("   ").commands.empty());
}

}  // namespace
