/*
 * Checks how the start arguments are turned into the service manager's mock and debug switches,
 * printed text and a request to quit. read() builds an argv, constructs the reader with both
 * output streams captured and returns what came out. The table of cases compares that result and
 * the two process-wide switches, and a last test steps through next() directly.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "Core/ArgumentsReader.hpp"
#include "Git/ServiceManagerCore.hpp"

namespace {

struct Outcome {
    std::string out;
    std::string err;
    bool quit;
};

Outcome read(std::vector<std::string> words)
{
    // The pointers lead into the strings of "words", which is a copy that outlives the reader; the
    // vector must not change after this.
    std::vector<char*> argv;
    for (auto& word : words)
        argv.push_back(word.data());
    // Ends the array as main's argv does; the count passed below leaves this null out.
    argv.push_back(nullptr);
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    // The constructor does the reading and printing, so it has to run between the start and the
    // end of the capture.
    const ArgumentsReader reader(static_cast<int>(words.size()), argv.data());
    Outcome run;
    run.out = ::testing::internal::GetCapturedStdout();
    run.err = ::testing::internal::GetCapturedStderr();
    run.quit = reader.quitRequested;
    return run;
}

const std::string helpText = "available arguments:\n"
                             "help\n"
                             "mock - simulate all git actions with mock data/results\n"
                             "gitdebug - debug/trace all git commands\n";

struct Case {
    const char* name;
    std::vector<std::string> words;
    std::string out;
    std::string err;
    bool quit;
    bool mock;
    bool debug;
};

// GoogleTest finds this by its name and prints the case's name instead of its raw bytes.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

// The manager's switches are the process's: each case starts them clear.
class Arguments : public ::testing::TestWithParam<Case> {
protected:
    void SetUp() override
    {
        Git::ServiceManager().mock = false;
        Git::ServiceManager().debug = false;
    }
};

TEST_P(Arguments, SetSwitchesReportAndAskToQuit)
{
    const Case& c = GetParam();
    const Outcome run = read(c.words);
    EXPECT_EQ(run.out, c.out);
    EXPECT_EQ(run.err, c.err);
    EXPECT_EQ(run.quit, c.quit);
    EXPECT_EQ(Git::ServiceManager().mock, c.mock);
    EXPECT_EQ(Git::ServiceManager().debug, c.debug);
}

// The first word is the program's own name. "help" ends the reading, so in mockThenHelp the mock
// switch stays set while "gitdebug" and "bogus" are never looked at. An unknown word is reported
// and skipped, case matters, and an empty word ends the reading without asking to quit.
INSTANTIATE_TEST_SUITE_P(
    StartWords, Arguments,
    ::testing::Values(
        Case{"none", {"Quillmere"}, "use `Quillmere help` to get available command line arguments\n", "", false, false,
             false},
        Case{"both", {"Quillmere", "mock", "gitdebug"}, "", "", false, true, true},
        Case{"help", {"Quillmere", "help"}, helpText, "", true, false, false},
        Case{"mockThenHelp", {"Quillmere", "mock", "help", "gitdebug", "bogus"}, helpText, "", true, true, false},
        Case{"unknownGoesOn", {"Quillmere", "Mock", "gitdebug"}, "", "unknown argument: Mock\n", false, false, true},
        Case{"emptyWordEnds", {"Quillmere", "", "mock"}, "", "", false, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ArgumentsReaderNext, EmptyAfterTheLastWord)
{
    std::string program = "Quillmere", word = "x";
    char* argv[] = {program.data(), word.data(), nullptr};
    ::testing::internal::CaptureStderr();
    // Construction already reads "x" and reports it as unknown, which is why the error stream is
    // captured and dropped.
    ArgumentsReader reader(2, argv);
    ::testing::internal::GetCapturedStderr();
    // Moves back to the first word after the program name, since the constructor has gone past it.
    reader.nextIndex = 1;
    EXPECT_EQ(reader.next(), "x");
    EXPECT_EQ(reader.next(), "");
    EXPECT_EQ(reader.next(), "");
}

}  // namespace
