#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AOS/Dos/CommandWords.hpp"

namespace {

using Commands = std::vector<std::vector<std::string>>;

struct WordsCase {
    const char* line;
    Commands commands;
};

void PrintTo(const WordsCase& c, std::ostream* os)
{
    *os << c.line;
}

class CommandWords : public testing::TestWithParam<WordsCase> {};

// Only a line feed outside quotes starts another command; one inside quotes
// or written as an escape is part of a word.
TEST_P(CommandWords, GivesEveryCommandOfTheLine)
{
    EXPECT_EQ(AOS::Dos::commandWords(GetParam().line), GetParam().commands);
}

INSTANTIATE_TEST_SUITE_P(
    Table, CommandWords,
    testing::Values(WordsCase{"git status --short", {{"git", "status", "--short"}}},
                    WordsCase{"git version\ngit help -a", {{"git", "version"}, {"git", "help", "-a"}}},
                    WordsCase{"a\n\nb >out\n", {{"a"}, {"b"}}},
                    WordsCase{"x \"one\ntwo\" y", {{"x", "one\ntwo", "y"}}},
                    WordsCase{"x \"one*ntwo\"", {{"x", "one\ntwo"}}},
                    WordsCase{"", {}},
                    WordsCase{"x \"open", {}},
                    WordsCase{"a\nx \"open", {}}));

}  // namespace
