/*
 * Starts ToolTypesReader with a hand-built Workbench message and an icon file of tool type lines,
 * then looks at the two switches it leaves in the service manager. A test writes the icon into a
 * throw-away program directory, locks PROGDIR: and hands the lock and a program name to startWith,
 * which constructs the reader and returns what it printed. The lock must be taken while the
 * fixture's directory is in place, because PROGDIR: points there only for the length of the test.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <proto/dos.h>
#include <workbench/startup.h>

#include "../Repositories/ProgramDirectory.hpp"
#include "AOS/Dos/LockScope.hpp"
#include "Core/ToolTypesReader.hpp"
#include "Git/ServiceManagerCore.hpp"

namespace {

// A Workbench start-up message naming the program's icon in a drawer.
class WorkbenchStart : public ::testing::Test {
protected:
    // The manager's switches are the process's: each test starts them clear.
    void SetUp() override
    {
        Git::ServiceManager().mock = false;
        Git::ServiceManager().debug = false;
    }

    void writeIcon(const std::string& toolTypes) { dir.write("Quillmere.info", toolTypes); }

    std::string startWith(BPTR lock, const char* name)
    {
        arg.wa_Lock = lock;
        arg.wa_Name = reinterpret_cast<BYTE*>(const_cast<char*>(name));
        message.sm_NumArgs = 1;
        message.sm_ArgList = &arg;
        ::testing::internal::CaptureStdout();
        // The capture has to end on the throwing path too: googletest allows one stdout capture at
        // a time, so the next one would abort the run.
        try {
            ToolTypesReader reader(&message);
        } catch (...) {
            ::testing::internal::GetCapturedStdout();
            throw;
        }
        return ::testing::internal::GetCapturedStdout();
    }

    ProgramDirectory dir;
    WBArg arg{};
    WBStartup message{};
};

TEST_F(WorkbenchStart, ToolTypesMockAndGitDebugSetBothSwitches)
{
    writeIcon("WINDOW=CON:\nMOCK\nGITDEBUG=yes\n");
    const AOS::Dos::LockScope drawer("PROGDIR:", true);
    EXPECT_EQ(startWith(drawer.lock, "Quillmere"), "number of args/tooltypes received = 1\n");
    EXPECT_TRUE(Git::ServiceManager().mock);
    EXPECT_TRUE(Git::ServiceManager().debug);
}

TEST_F(WorkbenchStart, IconWithoutTheToolTypesSetsNothing)
{
    // DONOTMOCK contains MOCK, and GIT is the beginning of GITDEBUG, so matching by substring or
    // by prefix would set a switch here.
    writeIcon("DONOTMOCK\nGIT\n");
    const AOS::Dos::LockScope drawer("PROGDIR:", true);
    startWith(drawer.lock, "Quillmere");
    EXPECT_FALSE(Git::ServiceManager().mock);
    EXPECT_FALSE(Git::ServiceManager().debug);
}

TEST_F(WorkbenchStart, MissingNameLockOrIconThrows)
{
    writeIcon("MOCK\n");
    const AOS::Dos::LockScope drawer("PROGDIR:", true);
    // The inner catch compares the text and rethrows, so that EXPECT_THROW still sees the
    // exception and its type.
    EXPECT_THROW(
        try { startWith(drawer.lock, nullptr); } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), "void ToolTypesReader::Parse() sm_ArgList[0]->wa_Name is null!");
            throw;
        },
        std::runtime_error);
    EXPECT_THROW(
        try { startWith(0, "Quillmere"); } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(),
                         "void ToolTypesReader::Parse()wa_Name = Quillmere but sm_ArgList[0]->wa_Lock is null!");
            throw;
        },
        std::runtime_error);
    EXPECT_THROW(startWith(drawer.lock, "NoSuchIcon"), std::runtime_error);
    EXPECT_FALSE(Git::ServiceManager().mock);
}

}  // namespace
