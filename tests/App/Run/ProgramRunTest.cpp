/*
 * Runs the whole program under a script and judges each run by its exit status, its captured
 * output and the files it leaves. Each test prepares a fresh world on disk, hands it a script with
 * arguments or options, and checks the result once the run has ended. The program runs in a
 * process forked from the test, so state set here before the fork reaches it, and what the script
 * does inside it comes back only as text or files.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <iostream>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <dos/dos.h>
#include <libraries/mui.h>
#include <standin/driver.h>
#include <standin/exec.h>
#include <standin/inspector.h>
#include <standin/openurl.h>
#include <standin/script.h>

#include "support/ProgramWorld.hpp"

namespace {

constexpr ULONG QuitId = 0xFFFFFFFFUL;

// Matches do not overlap, as the search resumes behind each one: "aa" is found once in "aaa". The
// part must not be empty, or the search would never move on.
std::size_t count(const std::string& text, const std::string& part)
{
    std::size_t found = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) {
        ++found;
    }
    return found;
}

sim::Result quitFromMenu(Object* app)
{
    return sim::Driver().chooseMenu(app, QuitId);
}

class ProgramRun : public ::testing::Test {
protected:
    void SetUp() override { standin::openurl::recordOnly(); }

    ProgramWorld world;
};

TEST_F(ProgramRun, NormalRunDumpsTheWindowsLoadsAndSavesAndSweepsItsTemporaryFiles)
{
    // Both files must lie there before the start: one has to be gone afterwards and the other
    // kept, which shows that the sweep chooses by name.
    world.temporary.write("quillmere.x", "left over");
    world.temporary.write("other.x", "not ours");
    sim::Script script;
    // Printed at exit, after the run has disposed the application.
    script.act("journal at exit",
               [](Object*) {
                   // Registered from within a script step, so the handler belongs to the run's
                   // process and prints into its captured output. It captures nothing, because
                   // atexit takes a plain function pointer.
                   std::atexit([] {
                       for (const sim::JournalRecord& record : sim::Inspector().appJournal()) {
                           std::cout << "journal: " << record.call << std::endl;
                       }
                   });
                   return sim::Result::done();
               })
        .act("quit", quitFromMenu);
    const sim::ProgramResult run = world.run(std::move(script));

    EXPECT_EQ(run.exitStatus, 0) << run.standardError;
    EXPECT_TRUE(run.failedChecks.empty());
    const std::string& out = run.standardOutput;
    EXPECT_EQ(count(out, "AppCore::AppCore()\n"), 1u) << out;
    const std::size_t built = out.find("AppCore::AppCore()\n");
    const std::size_t dump = out.find("*appobject = ");
    const std::size_t list = out.find("registered window objects:\n");
    const std::size_t finished = out.find("Application finished!\n");
    const std::size_t destroyed = out.find("AppCore::~AppCore()\n");
    // Only the last marker needs this check. A missing earlier one is npos, the largest size_t,
    // and so fails the comparison in which it should be the smaller.
    ASSERT_NE(destroyed, std::string::npos) << out;
    EXPECT_LT(built, dump);
    EXPECT_LT(dump, list);
    EXPECT_LT(list, finished);
    EXPECT_LT(finished, destroyed);

    // The main window and the registry's 22 windows, each with a four
    // character identifier and nothing after it.
    const std::string windows = out.substr(list, finished - list);
    std::istringstream windowLines(windows);
    int listed = 0;
    for (std::string line; std::getline(windowLines, line);) {
        if (line.rfind("*object = 0x", 0) != 0) {
            continue;
        }
        const std::size_t id = line.find(" id=");
        ASSERT_NE(id, std::string::npos) << line;
        // What follows " id=" (itself four characters) to the line's end: with " id=Main" the line
        // is id + 8 long, and 8 - 4 leaves 4.
        EXPECT_EQ(line.size() - id - 4, 4u) << line;
        ++listed;
    }
    EXPECT_EQ(listed, 23) << windows;
    // Counts the entries wherever they stand, so one that does not start its line or has no 0x
    // address makes this differ from the lines counted above.
    EXPECT_EQ(count(windows, "*object = "), 23u);
    EXPECT_NE(windows.find(" id=Main\n"), std::string::npos);
    EXPECT_EQ(windows.find('\0'), std::string::npos);

    // One search for both lines, so Save must come directly after Load with no other call between
    // them.
    EXPECT_NE(out.find("journal: Load\njournal: Save\n"), std::string::npos) << out;
    EXPECT_FALSE(std::filesystem::exists(world.temporary.file("quillmere.x")));
    EXPECT_TRUE(std::filesystem::exists(world.temporary.file("other.x")));
}

TEST_F(ProgramRun, HelpEndsBeforeAnythingIsBuilt)
{
    const sim::ProgramResult run = world.run(sim::Script(), {"help"});
    EXPECT_EQ(run.exitStatus, 0);
    EXPECT_NE(run.standardOutput.find("Quillmere 0.16.30 (24.07.2024)\n"), std::string::npos);
    EXPECT_NE(run.standardOutput.find("available arguments:\n"), std::string::npos);
    EXPECT_NE(run.standardOutput.find("Application finished!\n"), std::string::npos);
    EXPECT_EQ(run.standardOutput.find("AppCore::AppCore()"), std::string::npos);
    EXPECT_EQ(run.standardOutput.find("App Migrations"), std::string::npos);
    // An untouched program directory shows that the run ended before it wrote any settings there.
    EXPECT_TRUE(std::filesystem::is_empty(world.programDir.path()));
}

TEST_F(ProgramRun, UnknownArgumentIsReportedAndTheRunGoesOn)
{
    const sim::ProgramResult run = world.run(sim::Script(), {"bogus"});
    EXPECT_EQ(run.exitStatus, 0) << run.standardError;
    // The two streams are joined because the test leaves open which of them carries the message.
    EXPECT_NE((run.standardOutput + run.standardError).find("unknown argument: bogus"), std::string::npos);
    EXPECT_NE(run.standardOutput.find("AppCore::~AppCore()\n"), std::string::npos);
}

TEST_F(ProgramRun, IconStartWithMockRunsNoGit)
{
    // A repository with a commit gives the program something to run git on; without one, finding
    // no git line would prove little.
    world.git.init();
    world.git.write("a.txt", "one\n");
    world.git.commitAll("first");
    world.useRepository();
    sim::ProgramOptions options = world.options();
    options.toolTypes = std::vector<std::string>{"MOCK"};
    sim::Script script;
    script.act("log", ProgramReport::outputLog);
    const sim::ProgramResult run = sim::runProgram(options, std::move(script));
    EXPECT_EQ(run.exitStatus, 0) << run.standardError;
    // Shows that the application was really built, so the missing git lines do not come from a run
    // that ended early.
    EXPECT_NE(run.standardOutput.find("AppCore::AppCore()"), std::string::npos);
    EXPECT_EQ(run.standardOutput.find("> git"), std::string::npos) << run.standardOutput;
}

TEST_F(ProgramRun, MuimasterMissingEndsTheStartAndStillSweepsTemporaryFiles)
{
    world.temporary.write("quillmere.x", "left over");
    // The failure holds in the run's process, which is forked from here.
    standin::failLibraryOpen("muimaster.library");
    const sim::ProgramResult run = world.run(sim::Script());
    // The setting lives in the test's own process, so it is taken back before later tests fork
    // their runs from it.
    standin::failLibraryOpen("muimaster.library", false);
    EXPECT_EQ(run.exitStatus, 255);
    EXPECT_NE(run.standardError.find("Runtime exception: "), std::string::npos) << run.standardError;
    EXPECT_NE(run.standardError.find("muimaster.library"), std::string::npos) << run.standardError;
    EXPECT_EQ(run.standardOutput.find("*appobject"), std::string::npos);
    EXPECT_EQ(run.standardOutput.find("Application finished!"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(world.temporary.file("quillmere.x")));
}

}  // namespace
