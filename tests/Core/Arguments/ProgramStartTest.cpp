#include <filesystem>
#include <sstream>
#include <string>

#include <gtest/gtest.h>
#include <standin/program.h>

#include "support/TemporaryDirectory.hpp"

namespace {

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
    EXPECT_NE(run.output.find("available arguments:\nhelp\nmock - simulate all git actions with mock data/results\n"
                              "gitdebug - debug/trace all git commands\nApplication finished!\n"),
              std::string::npos)
        << run.output;
    EXPECT_EQ(run.output.find("App Migrations"), std::string::npos);
    EXPECT_TRUE(std::filesystem::is_empty(programDir.path()));
}

TEST_F(ProgramStart, UnknownArgumentIsReportedAndTheStartGoesOn)
{
    const Finished run = runProgram(programDir, "bogus gitdebug");
    EXPECT_EQ(run.status, 0);
    EXPECT_NE(run.output.find("unknown argument: bogus\n"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("App Migrations done!\n"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("Application finished!\n"), std::string::npos) << run.output;
    EXPECT_TRUE(std::filesystem::is_regular_file(programDir.file("settings/quillmere.json")));
}

TEST_F(ProgramStart, BrokenSettingsEndTheStartAndStayUntouched)
{
    programDir.write("settings/quillmere.json", "{broken");
    const Finished run = runProgram(programDir, "mock");
    // The parser's failure is a std::exception but not a runtime_error.
    EXPECT_EQ(run.status, 20);
    EXPECT_NE(run.output.find("SettingsManagerCore::SettingsManagerCore() Load(PROGDIR:settings/quillmere.json) "
                              "failed!\n"),
              std::string::npos)
        << run.output;
    EXPECT_NE(run.output.find("Exception: "), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("Application finished!"), std::string::npos);
    EXPECT_EQ(programDir.read("settings/quillmere.json"), "{broken");
}

TEST_F(ProgramStart, StartFromTheIconReadsItsToolTypesInsteadOfArguments)
{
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
    options.toolTypes = std::vector<std::string>{"MOCK", "GITDEBUG"};
    const sim::ProgramResult run = sim::runProgram(options, sim::Script());
    EXPECT_EQ(run.exitStatus, 0) << run.standardError;
    EXPECT_NE(run.standardOutput.find("Application finished!\n"), std::string::npos) << run.standardOutput;
}

TEST_F(ProgramStart, StartFromAnIconThatCannotBeReadEndsWithTheFailure)
{
    const Finished run = runProgram(programDir, "", true);
    EXPECT_EQ(run.status, 255) << "return code -1: " << run.output;
    EXPECT_NE(run.output.find("Runtime exception: AOS::Icon::DiskObjectScope::DiskObjectScope(const string&) "
                              "GetDiskObject(Quillmere) failed!\n"),
              std::string::npos)
        << run.output;
}

}  // namespace
