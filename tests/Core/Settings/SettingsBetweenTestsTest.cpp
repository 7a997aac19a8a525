#include <gtest/gtest.h>

#include <iostream>
#include <string>

#include <standin/dos.h>
#include <standin/program.h>
#include <standin/script.h>

#include "Core/SettingsManagerCore.hpp"
#include "support/TemporaryDirectory.hpp"

namespace {

// A program directory whose settings name the given shell; PROGDIR: points
// at it while it lives. The settings read from it are left as they are.
class SettingsDrawer {
public:
    explicit SettingsDrawer(const std::string& cli) : previous(standin::programDirectory())
    {
        directory.write("settings/quillmere.json", R"({"external":{"cli":")" + cli + R"("}})");
        standin::setProgramDirectory(directory.path());
    }
    ~SettingsDrawer() { standin::setProgramDirectory(previous); }
    SettingsDrawer(const SettingsDrawer&) = delete;
    SettingsDrawer& operator=(const SettingsDrawer&) = delete;

    const TemporaryDirectory& programDirectory() const { return directory; }

private:
    std::string previous;
    TemporaryDirectory directory;
};

// Run whole in the order written, each test finds the settings the one
// before read: each must read its own, in the test's process and in a run
// of the program, as in a process of its own.
TEST(SettingsBetweenTests, ATestReadsTheSettingsOfItsProgramDirectory)
{
    const SettingsDrawer drawer("first");
    EXPECT_EQ(SettingsManagerCore::instance().cli, "first");
}

TEST(SettingsBetweenTests, TheNextTestReadsItsOwn)
{
    const SettingsDrawer drawer("second");
    EXPECT_EQ(SettingsManagerCore::instance().cli, "second");
}

TEST(SettingsBetweenTests, ARunOfTheProgramReadsItsOwn)
{
    TemporaryDirectory programDir;
    programDir.write("settings/quillmere.json", R"({"external":{"cli":"third"}})");
    sim::ProgramOptions options;
    options.programDir = programDir.path();
    options.args = {"mock"};
    sim::Script script;
    script.act("report", [](Object*) {
        std::cout << "cli: " << SettingsManagerCore::instance().cli << std::endl;
        return sim::Result::done();
    });
    const sim::ProgramResult run = sim::runProgram(options, std::move(script));
    EXPECT_EQ(run.exitStatus, 0) << run.standardError;
    EXPECT_NE(run.standardOutput.find("cli: third\n"), std::string::npos) << run.standardOutput;
}

}  // namespace
