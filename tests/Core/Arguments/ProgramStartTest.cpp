#include <cstdio>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>
#include <sys/wait.h>

#include "support/TemporaryDirectory.hpp"

namespace {

struct Finished {
    std::string output;  // standard output and error together
    int status;
};

// The stand-in's Workbench launcher: beside the program when installed
// there, else in the stand-in's sources.
std::string workbenchLauncher()
{
    const std::filesystem::path installed = QUILLMERE_PROGRAM_DIR "/wb-launch";
    if (std::filesystem::exists(installed))
        return installed.string();
    const auto source = std::filesystem::path(__FILE__).parent_path() / "../../../platform/src/workbench/wb-launch";
    return std::filesystem::exists(source) ? source.lexically_normal().string() : "";
}

// Runs the built program with PROGDIR: on a fresh directory, from a shell
// with the arguments or through the launcher as a start from its icon.
Finished runProgram(const TemporaryDirectory& programDir, const std::string& arguments, bool fromIcon = false)
{
    const std::string program = "'" QUILLMERE_PROGRAM_DIR "/Quillmere'";
    const std::string command = "QUILLMERE_PROGRAM_DIR='" + programDir.path() + "' " +
                                (fromIcon ? "sh '" + workbenchLauncher() + "' " : std::string()) + program + " " +
                                arguments + " 2>&1";
    Finished finished{"", -1};
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr)
        return finished;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr)
        finished.output += buffer;
    const int status = pclose(pipe);
    finished.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return finished;
}

class ProgramStart : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!std::filesystem::exists(QUILLMERE_PROGRAM_DIR "/Quillmere"))
            GTEST_SKIP() << "the program is not built";
    }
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
    if (workbenchLauncher().empty())
        GTEST_SKIP() << "no Workbench launcher";
    programDir.write("Quillmere.info", "MOCK\nGITDEBUG\n");
    const Finished run = runProgram(programDir, "", true);
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("number of args/tooltypes received = 1\n"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("use `Quillmere help`"), std::string::npos) << "no argument hint for an icon start";
    EXPECT_NE(run.output.find("Application finished!\n"), std::string::npos) << run.output;
}

TEST_F(ProgramStart, StartFromAnIconThatCannotBeReadEndsWithTheFailure)
{
    if (workbenchLauncher().empty())
        GTEST_SKIP() << "no Workbench launcher";
    const Finished run = runProgram(programDir, "", true);
    EXPECT_EQ(run.status, 255) << "return code -1: " << run.output;
    EXPECT_NE(run.output.find("Runtime exception: AOS::Icon::DiskObjectScope::DiskObjectScope(const string&) "
                              "GetDiskObject(Quillmere) failed!\n"),
              std::string::npos)
        << run.output;
}

}  // namespace
