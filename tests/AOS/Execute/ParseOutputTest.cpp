/*
 * Checks how the text of a finished command is turned into an ExecutionOutput. The table runs each
 * text through ParseExecutionOutput, which looks for notes in the text itself, and through
 * ParseOutput, which must agree with it. JudgeOutput takes the return code as an argument instead
 * and searches the text for error prefixes. ParseErrorOutput is the strict one: a prefix counts
 * there at the very start of the text.
 */
#include <gtest/gtest.h>

#include "AOS/Dos/Library.hpp"

using AOS::Dos::ExecutionOutput;

namespace {

const std::vector<std::string> parsedGitPrefixes{"fatal:", "error:"};

// One row of the table: the first four fields go in, the rest are the results expected. Rows are
// filled by position, so the order of the fields matters: swapping the two neighbouring bools
// would still compile and turn the expectations round.
struct OutputCase {
    const char* name;
    std::string text;
    std::string command;
    std::vector<std::string> prefixes;
    std::string expectedText;
    bool hasErrorLine;
    bool failed;
    LONG returnCode;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// OutputCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const OutputCase& c, std::ostream* os)
{
    *os << c.name;
}

class ParseExecutionOutput : public testing::TestWithParam<OutputCase> {};

TEST_P(ParseExecutionOutput, JudgesTheOutputHalf)
{
    const OutputCase& c = GetParam();
    ExecutionOutput out;
    AOS::Dos::Library::ParseExecutionOutput(out, c.text, c.command, c.prefixes);
    EXPECT_EQ(out.text, c.expectedText);
    EXPECT_EQ(out.hasErrorLine, c.hasErrorLine);
    EXPECT_EQ(out.failed, c.failed);
    EXPECT_EQ(out.returnCode, c.returnCode);

    // A fresh object, so that nothing left by the first call can make the two agree.
    ExecutionOutput forwarded;
    AOS::Dos::Library::ParseOutput(forwarded, c.text, c.command, c.prefixes);
    EXPECT_EQ(forwarded.text, out.text);
    EXPECT_EQ(forwarded.hasErrorLine, out.hasErrorLine);
    EXPECT_EQ(forwarded.failed, out.failed);
    EXPECT_EQ(forwarded.returnCode, out.returnCode);
}

// Judging by the shell's return code: the text's notes count for nothing,
// its lines only for error prefixes.
TEST(JudgeOutput, TheReturnCodeDecides)
{
    struct Case {
        std::string text;
        LONG code;
        bool failed;
        bool hasErrorLine;
    };
    // The limit lies between 9 and 10: code 9 passes, code 10 fails even with an empty text. The
    // two flags are independent, as code 1 with an error line sets hasErrorLine and not failed. A
    // prefix must open its line, so " error: b" with its leading blank does not count.
    for (const Case& c : {Case{"git failed returncode 128\n", 0, false, false}, Case{"git: Unknown command\n", 0, false, false},
                          Case{"x\n", 9, false, false}, Case{"", 10, true, false},
                          Case{"a\nerror: b\n", 1, false, true}, Case{"a\n error: b\n", 0, false, false}}) {
        ExecutionOutput out;
        AOS::Dos::Library::JudgeOutput(out, c.text, c.code, parsedGitPrefixes);
        EXPECT_EQ(out.failed, c.failed) << c.text << c.code;
        EXPECT_EQ(out.returnCode, c.code) << c.text;
        EXPECT_EQ(out.hasErrorLine, c.hasErrorLine) << c.text;
        EXPECT_EQ(out.text, c.text);
    }
    EXPECT_FALSE(AOS::Dos::Library::HasErrorLine("fatal: x", {}));
    // Every text begins with an empty prefix, so such a prefix must be passed over or each output
    // would hold an error line.
    EXPECT_FALSE(AOS::Dos::Library::HasErrorLine("x", {""}));
    EXPECT_TRUE(AOS::Dos::Library::HasErrorLine("To remote\n ! [rejected]\nerror: failed to push", parsedGitPrefixes));
    EXPECT_TRUE(AOS::Dos::Library::HasErrorLine("fatal:", parsedGitPrefixes));
}

// A blank text becomes empty, any other is kept as it came. The command name must match whole:
// "gitk" is not "git". Code 5 is reported without a failure, code 10 with one. Of two markers the
// last decides, so 20 followed by 5 gives 5. Blanks may follow the number, but after "128 ok" the
// marker is ignored and the code stays 0.
INSTANTIATE_TEST_SUITE_P(
    Table, ParseExecutionOutput,
    testing::Values(
        OutputCase{"Blank", " \n\t\n", "git", parsedGitPrefixes, "", false, false, 0},
        OutputCase{"PlainText", "a\nb", "git", parsedGitPrefixes, "a\nb", false, false, 0},
        OutputCase{"UnknownCommand", "git: Unknown command\n", "git", parsedGitPrefixes, "git: Unknown command\n",
                   false, true, 0},
        OutputCase{"UnknownOtherName", "gitk: Unknown command\n", "git", parsedGitPrefixes,
                   "gitk: Unknown command\n", false, false, 0},
        OutputCase{"LineWithoutBlank", "tool: Unknown command", "tool", {}, "tool: Unknown command", false,
                   true, 0},
        OutputCase{"Code128", "x\ngit failed returncode 128\n", "git", {}, "x\ngit failed returncode 128\n",
                   false, true, 128},
        OutputCase{"Code128NoLineFeed", "git failed returncode 128", "git", {}, "git failed returncode 128",
                   false, true, 128},
        OutputCase{"Code5", "git failed returncode 5\n", "git", {}, "git failed returncode 5\n", false, false,
                   5},
        OutputCase{"Code10", "git failed returncode 10  \n", "git", {}, "git failed returncode 10  \n", false,
                   true, 10},
        OutputCase{"LastMarkerCounts", "git failed returncode 20\ngit failed returncode 5", "git", {},
                   "git failed returncode 20\ngit failed returncode 5", false, false, 5},
        OutputCase{"MarkerWithTooMuchAfter", "git failed returncode 128 ok", "git", {},
                   "git failed returncode 128 ok", false, false, 0},
        OutputCase{"MarkerWithoutDigit", "git failed returncode x", "git", {}, "git failed returncode x", false,
                   false, 0},
        OutputCase{"ThirdLineError", "one\ntwo\nerror: three\nfour", "git", parsedGitPrefixes,
                   "one\ntwo\nerror: three\nfour", true, false, 0},
        OutputCase{"NoPrefixesNoErrorLine", "fatal: x\n", "git", {}, "fatal: x\n", false, false, 0}),
    [](const testing::TestParamInfo<OutputCase>& info) { return std::string(info.param.name); });

// The "fatal:" on the second line is not found here, though HasErrorLine would find it.
TEST(ParseErrorOutput, TestsOnlyTheStartOfTheText)
{
    ExecutionOutput noteFirst;
    AOS::Dos::Library::ParseErrorOutput(noteFirst, "hint: note\nfatal: bad\n", parsedGitPrefixes);
    EXPECT_EQ(noteFirst.text, "hint: note\nfatal: bad\n");
    EXPECT_FALSE(noteFirst.hasErrorLine);

    ExecutionOutput fatalFirst;
    AOS::Dos::Library::ParseErrorOutput(fatalFirst, "fatal: bad\n", parsedGitPrefixes);
    EXPECT_TRUE(fatalFirst.hasErrorLine);

    ExecutionOutput noPrefixes;
    AOS::Dos::Library::ParseErrorOutput(noPrefixes, "fatal: bad\n", {});
    EXPECT_FALSE(noPrefixes.hasErrorLine);

    ExecutionOutput blank;
    // Filled beforehand to show that a blank input clears the old text rather than leaving it.
    blank.text = "old";
    AOS::Dos::Library::ParseErrorOutput(blank, "\n \n", parsedGitPrefixes);
    EXPECT_EQ(blank.text, "");
    EXPECT_FALSE(blank.hasErrorLine);
    EXPECT_FALSE(blank.failed);
}

}  // namespace
