/*
 * Runs the whole program in a simulated environment and checks its exit status, its output and the
 * files it leaves in its directory. Each test has a fresh temporary directory as PROGDIR:, puts
 * any settings or icon file there first and then starts the program as from a shell or from an
 * icon. runProgram() serves the plain starts and insists on a run without protocol errors; tests
 * that need other options call the simulation themselves.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

#include <standin/program.h>

#include "support/TemporaryDirectory.hpp"

namespace {

// The error text is appended after the standard output, so the order between the two streams is
// lost and tests search for pieces instead.
struct Finished {
    std::string output;  // standard output and error together
    int status;
};

// Runs the program with PROGDIR: on a fresh directory, from a shell with the
// arguments or as a start from its icon (tool types from its icon file).
Finished runProgram(const TemporaryDirectory& programDir, const std::string& arguments, bool fromIcon = false)
{
    sim::ProgramOptions options;
    options.programDir = programDir.path();
    // Splits at white space: "help mock" gives two arguments and "" gives none. An argument that
    // contains a blank cannot be passed this way.
    std::istringstream words(arguments);
    for (std::string word; words >> word;)
        options.args.push_back(word);
    if (fromIcon)
        options.toolTypes.emplace();
    const sim::ProgramResult run = sim::runProgram(options, sim::Script());
    EXPECT_TRUE(run.protocolErrors.empty());
    return {run.standardOutput + run.standardError, run.exitStatus};
}

class ProgramStart : public ::testing::Test {
protected:
    TemporaryDirectory programDir;
};

TEST_F(ProgramStart, HelpListsTheArgumentsAndEndsBeforeTouchingAnyFile)
{
    const Finished run = runProgram(programDir, "help mock");
    EXPECT_EQ(run.status, 0);
    // The closing line follows the help text directly, so nothing else was printed in between.
    EXPECT_NE(run.output.find("available arguments:\nhelp\nmock - simulate all git actions with mock data/results\n"
                              "gitdebug - debug/trace all git commands\nApplication finished!\n"),
              std::string::npos)
        << run.output;
    EXPECT_EQ(run.output.find("App Migrations"), std::string::npos);
    // Not even the settings file may be created when only help was asked for.
    EXPECT_TRUE(std::filesystem::is_empty(programDir.path()));
}

TEST_F(ProgramStart, UnknownArgumentIsReportedAndTheStartGoesOn)
{
    const Finished run = runProgram(programDir, "bogus gitdebug");
    EXPECT_EQ(run.status, 0);
    EXPECT_NE(run.output.find("unknown argument: bogus\n"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("App Migrations done!\n"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("Application finished!\n"), std::string::npos) << run.output;
    // A start that goes on writes its settings, in contrast to the help run.
    EXPECT_TRUE(std::filesystem::is_regular_file(programDir.file("settings/quillmere.json")));
}

// A settings file that does not parse: the program starts on the defaults,
// says which file it could not read, and keeps that file aside unchanged.
TEST_F(ProgramStart, BrokenSettingsAreKeptAsideAndTheStartGoesOn)
{
    // Cut-off JSON, so parsing must fail. The test does not use runProgram(), because that would
    // reject the protocol error left by the unanswered requester.
    programDir.write("settings/quillmere.json", "{broken");
    sim::ProgramOptions options;
    options.programDir = programDir.path();
    options.args = {"mock"};
    const sim::ProgramResult run = sim::runProgram(options, sim::Script());
    const std::string output = run.standardOutput + run.standardError;
    EXPECT_EQ(run.exitStatus, 0) << output;
    // The start-up requester that says so comes before a script could answer.
    for (const auto& error : run.protocolErrors) {
        // Only the unanswered requester is accepted here; an error of another kind still fails the
        // test.
        EXPECT_EQ(error.kind, "requester") << error.message;
    }
    EXPECT_NE(output.find("PROGDIR:settings/quillmere.json could not be read"), std::string::npos) << output;
    EXPECT_EQ(output.find("Exception: "), std::string::npos) << output;
    EXPECT_NE(output.find("Application finished!"), std::string::npos) << output;
    // The broken text must survive under the new name, so the user can still recover it.
    EXPECT_EQ(programDir.read("settings/quillmere.json.unreadable-1"), "{broken");
}

TEST_F(ProgramStart, StartFromTheIconReadsItsToolTypesInsteadOfArguments)
{
    // The icon file is named after the program and holds one tool type on each line.
    programDir.write("Quillmere.info", "MOCK\nGITDEBUG\n");
    const Finished run = runProgram(programDir, "", true);
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("number of args/tooltypes received = 1\n"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("use `Quillmere help`"), std::string::npos) << "no argument hint for an icon start";
    EXPECT_NE(run.output.find("Application finished!\n"), std::string::npos) << run.output;
}

TEST_F(ProgramStart, ToolTypesGivenByTheLauncherStandForTheIconFile)
{
    // No icon file: without the given tool types the start would fail.
    sim::ProgramOptions options;
    options.programDir = programDir.path();
    // A filled list takes the place of the file, unlike the empty one that runProgram() sets.
    options.toolTypes = std::vector<std::string>{"MOCK", "GITDEBUG"};
    const sim::ProgramResult run = sim::runProgram(options, sim::Script());
    EXPECT_EQ(run.exitStatus, 0) << run.standardError;
    EXPECT_NE(run.standardOutput.find("Application finished!\n"), std::string::npos) << run.standardOutput;
}

TEST_F(ProgramStart, StartFromAnIconThatCannotBeReadEndsWithTheFailure)
{
    // The directory is empty, so there is no icon file to read the tool types from.
    const Finished run = runProgram(programDir, "", true);
    // An exit status keeps only the low eight bits, so -1 arrives as 255.
    EXPECT_EQ(run.status, 255) << "return code -1: " << run.output;
    EXPECT_NE(run.output.find("Runtime exception: AOS::Icon::DiskObjectScope::DiskObjectScope(const string&) "
                              "GetDiskObject(Quillmere) failed!\n"),
              std::string::npos)
        << run.output;
}

}  // namespace
