/*
 * Checks that quoteArgument turns any of the sample texts into a single word of a shell command
 * line. The first test fixes the written form; the others pass the quoted text through
 * parseCommandLines and compare the words that come back.
 */
#include <gtest/gtest.h>

#include "AOS/Dos/ShellQuote.hpp"
#include "dos/shell/CommandLine.h"

using AOS::Dos::quoteArgument;

namespace {

TEST(ShellQuote, WritesTheShellsEscapes)
{
    EXPECT_EQ(quoteArgument("a b"), "\"a b\"");
    EXPECT_EQ(quoteArgument(""), "\"\"");
    // Traced: the star becomes two stars, the quote a star and a quote, the line feed *n and the
    // escape character *e, all between one pair of quotes.
    EXPECT_EQ(quoteArgument("*\"\n\x1b"), "\"***\"*n*e\"");
}

TEST(ShellQuote, HostileTextsComeBackAsExactlyOneWord)
{
    const std::vector<std::string> texts{
        "",          " ",          "a b",        "\"",          "\"\"",        "*",        "**",
        "*\"",       "*n",         "*e",         "\"*n\"",      "a\nb\n",      "\x1b",     "\r\n",
        "$(id)",     "`id`",       "a;b",        "a|b",         "a&b",         ">x",       ">>x",
        "<x",        "x > y",      "{}",         "-f",          "--end",       "\t\t",     "end*",
        "quote\"",   "dev: wip",   "T:x/y",      "\"; id; \"",  "\xc3\xa4\xe2\x82\xac"};
    for (const auto& text : texts) {
        // Plain words stand on both sides, so a text that splits, ends its quotes early or
        // swallows its neighbour changes the list of words.
        const auto parsed = standin::shell::parseCommandLines("cmd " + quoteArgument(text) + " tail");
        ASSERT_EQ(parsed.error, "") << text;
        ASSERT_EQ(parsed.commands.size(), 1u) << text;
        const auto& command = parsed.commands.front();
        EXPECT_EQ(command.words, (std::vector<std::string>{"cmd", text, "tail"})) << text;
        // A > or < inside the quotes must stay text and not become a redirection.
        EXPECT_FALSE(command.output.has_value()) << text;
        EXPECT_FALSE(command.input.has_value()) << text;
    }
}

TEST(ShellQuote, QuotedPartJoinsTheWordAroundIt)
{
    // Quotes opening in mid-word must not start a new word, so a quoted name can be set inside a
    // longer configuration key.
    const auto parsed = standin::shell::parseCommandLines("git config remote." + quoteArgument("my \"r\"") + ".url");
    ASSERT_EQ(parsed.commands.size(), 1u);
    EXPECT_EQ(parsed.commands.front().words,
              (std::vector<std::string>{"git", "config", "remote.my \"r\".url"}));
}

}  // namespace
