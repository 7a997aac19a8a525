#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>

#include <dos/dosextens.h>
#include <proto/dos.h>
#include <standin/inspector.h>
#include <standin/openurl.h>
#include <standin/script.h>

#include "Components/WindowIds.hpp"
#include "support/ProgramWorld.hpp"
#include "support/TextHolds.hpp"

namespace {


bool deviceListed()
{
    DosList* list = LockDosList(LDF_DEVICES | LDF_READ);
    const bool found = FindDosEntry(list, "skelda", LDF_DEVICES) != nullptr;
    UnLockDosList(LDF_DEVICES | LDF_READ);
    return found;
}

int shellPages(Object* app)
{
    const sim::Inspector inspector;
    const std::vector<Object*> groups = inspector.byUserData(app, WindowIds::CliGroup.id);
    return groups.empty() ? -1 : static_cast<int>(inspector.children(groups.front()).size());
}

// Shows on the output whether the device is listed now and once the program
// has ended, and how many shell pages the window holds (after waiting a
// moment for the first shell's page, when the run starts one).
sim::Script reportingScript()
{
    sim::Script script;
    script.waitFor("first shell", [](Object* app) { return shellPages(app) > 0 || !deviceListed(); }, 2000);
    script.act("report", [](Object* app) {
        std::cout << "device during the run: " << deviceListed() << std::endl;
        const sim::Inspector inspector;
        const std::vector<Object*> groups = inspector.byUserData(app, WindowIds::CliGroup.id);
        std::cout << "shell pages: " << (groups.empty() ? -1 : static_cast<int>(inspector.children(groups.front()).size()))
                  << std::endl;
        std::atexit([] { std::cout << "device after the run: " << deviceListed() << std::endl; });
        return sim::Result::done();
    });
    return script;
}

class ConsoleDeviceRun : public ::testing::Test {
protected:
    void SetUp() override { standin::openurl::recordOnly(); }

    sim::ProgramResult runIn(const TemporaryDirectory& current) const
    {
        sim::ProgramOptions options = world.options();
        options.currentDirectory = current.path();
        return sim::runProgram(options, reportingScript());
    }

    ProgramWorld world;
    TemporaryDirectory current;
};

// The drawer laid beside the program (the mount file, the handler library
// and the start-up script) in the current directory: the run mounts the
// device, starts the first shell on it, whose page comes, and dismounts the
// device at its end.
TEST_F(ConsoleDeviceRun, TheDrawerInTheCurrentDirectoryMountsTheDeviceForTheRun)
{
    std::filesystem::copy(std::string(QUILLMERE_PROGRAM_DIR) + "/skelda", current.file("skelda"),
                          std::filesystem::copy_options::recursive);
    const sim::ProgramResult run = runIn(current);
    EXPECT_EQ(run.exitStatus, 0) << run.standardError;
    EXPECT_TRUE(run.failedChecks.empty()) << run.failedChecks.front();
    EXPECT_TRUE(run.protocolErrors.empty()) << run.protocolErrors.front().message;
    EXPECT_TRUE(holds(run.standardOutput, "device during the run: 1\nshell pages: 1\n")) << run.standardOutput;
    EXPECT_TRUE(holds(run.standardOutput, "device after the run: 0\n")) << run.standardOutput;
    EXPECT_FALSE(holds(run.standardOutput, "mount")) << run.standardOutput;
    // The shell start runs in the background with its output on NIL:.
    EXPECT_FALSE(holds(run.standardOutput, "Unknown command")) << run.standardOutput;
    EXPECT_TRUE(holds(run.standardOutput, "Application finished!\n")) << run.standardOutput;
}

// Without the drawer the mount's failure lines reach the standard output and
// the run goes on without a device and without a page.
TEST_F(ConsoleDeviceRun, WithoutTheDrawerTheMountFailsOnTheOutputAndTheRunGoesOn)
{
    const sim::ProgramResult run = runIn(current);
    EXPECT_EQ(run.exitStatus, 0) << run.standardError;
    EXPECT_TRUE(run.failedChecks.empty()) << run.failedChecks.front();
    EXPECT_TRUE(run.protocolErrors.empty()) << run.protocolErrors.front().message;
    EXPECT_TRUE(holds(run.standardOutput, "mount: skelda/SKELDA: not found\nmount failed returncode 20\n"))
        << run.standardOutput;
    EXPECT_TRUE(holds(run.standardOutput, "device during the run: 0\nshell pages: 0\n")) << run.standardOutput;
    EXPECT_TRUE(holds(run.standardOutput, "Application finished!\n")) << run.standardOutput;
}

}  // namespace
