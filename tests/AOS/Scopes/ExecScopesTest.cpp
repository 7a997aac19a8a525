#include <gtest/gtest.h>

#include <cstring>

#include <devices/clipboard.h>
#include <dos/dosextens.h>
#include <exec/ports.h>
#include <proto/exec.h>
#include <standin/dos.h>
#include <standin/exec.h>

#include "AOS/AmigaLib/IOClipReqScope.hpp"
#include "AOS/AmigaLib/MsgPortScope.hpp"
#include "AOS/Asl/AslRequestTagsScope.hpp"
#include "AOS/DataTypes/DTObjectScope.hpp"
#include "AOS/Dos/Library.hpp"
#include "AOS/Exec/MemScope.hpp"
#include "AOS/Exec/PoolScope.hpp"
#include "AOS/Exec/PooledArgumentArray.hpp"
#include "AOS/Exec/Semaphore.hpp"
#include "AOS/Icon/DiskObjectScope.hpp"
#include "AOS/WorkbenchCliScope.hpp"
#include "support/TemporaryDirectory.hpp"

namespace {

// Returns the what() text of a std::runtime_error thrown by the call, or an empty string when
// nothing was thrown, so a missing exception shows up as a text mismatch. Other exception types
// pass through and fail the test.
template <typename F>
std::string execFailureText(F&& call)
{
    try {
        call();
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    return {};
}

class ExecScopesTest : public testing::Test {
protected:
    // Runs even when an ASSERT leaves the test early, so a failure that was armed but not used up
    // cannot hit the next test.
    void TearDown() override { standin::resetFailures(); }
};

TEST_F(ExecScopesTest, MemScope)
{
    // Counts are compared with this starting value, not with zero, because allocations made
    // elsewhere may still be live.
    const auto before = standin::liveAllocations();
    {
        // Size zero is a valid request: it allocates nothing and holds null.
        const AOS::Exec::MemScope none(0, 0);
        EXPECT_EQ(none.memory(), nullptr);
        EXPECT_EQ(standin::liveAllocations(), before);
    }
    EXPECT_EQ(standin::liveAllocations(), before);
    {
        const AOS::Exec::MemScope block(64, MEMF_CLEAR);
        ASSERT_NE(block.memory(), nullptr);
        EXPECT_EQ(block.size(), 64u);
        // Index 63 is the last of the 64 bytes, so the clearing must reach the end of the block.
        EXPECT_EQ(static_cast<const char*>(block.memory())[63], 0);
        EXPECT_EQ(standin::liveAllocations(), before + 1);
    }
    EXPECT_EQ(standin::liveAllocations(), before);

    standin::failNext(standin::Failure::Allocation);
    // The 65536 in the text is MEMF_CLEAR printed in decimal.
    EXPECT_EQ(execFailureText([] { AOS::Exec::MemScope(100, MEMF_CLEAR); }),
              "AOS::Exec::MemScope::MemScope(long unsigned int, long unsigned int) AllocMem(100,65536) failed!");
    EXPECT_EQ(standin::liveAllocations(), before);
}

TEST_F(ExecScopesTest, PoolScope)
{
    const auto before = standin::livePools();
    {
        // The second constructor argument is left at its default here; the failure case below
        // passes both.
        const AOS::Exec::PoolScope pool(1024);
        EXPECT_EQ(standin::livePools(), before + 1);
        APTR a = pool.allocate(100);
        ASSERT_NE(a, nullptr);
        pool.free(a, 100);
        // 2000 bytes is more than the 1024 the pool was created with, so this also covers a
        // request larger than that size.
        EXPECT_NE(pool.allocate(2000), nullptr);  // left for the pool to free
    }
    EXPECT_EQ(standin::livePools(), before);

    standin::failNext(standin::Failure::Pool);
    EXPECT_EQ(execFailureText([] { AOS::Exec::PoolScope(512, 256); }),
              "AOS::Exec::PoolScope::PoolScope(long unsigned int, long unsigned int)"
              " CreatePool(MEMF_PUBLIC,512,256) failed!");
    EXPECT_EQ(standin::livePools(), before);
}

TEST_F(ExecScopesTest, PooledArgumentArray)
{
    const AOS::Exec::PooledArgumentArray array({"git", "", "status"});
    // The empty middle argument must keep its own slot, and the null after the last text ends the
    // array: three texts fill slots 0 to 2 and slot 3 is null.
    STRPTR* const args = array.array();
    EXPECT_STREQ(args[0], "git");
    EXPECT_STREQ(args[1], "");
    EXPECT_STREQ(args[2], "status");
    EXPECT_EQ(args[3], nullptr);

    // No arguments still give a valid array whose first slot is the terminator.
    const AOS::Exec::PooledArgumentArray empty({});
    EXPECT_EQ(empty.array()[0], nullptr);
}

TEST_F(ExecScopesTest, SemaphoreIsRecursiveForItsOwner)
{
    AOS::Exec::Semaphore semaphore;
    {
        const AOS::Exec::SemaphoreScope outer(semaphore);
        // A second obtain by the same task must nest; a lock that is not recursive would hang
        // here.
        const AOS::Exec::SemaphoreScope inner(semaphore);
        EXPECT_EQ(semaphore.semaphore()->ss_Owner, FindTask(nullptr));
    }
    EXPECT_NE(AttemptSemaphore(semaphore.semaphore()), 0u);
    // A successful attempt takes the semaphore, so it needs its own release.
    ReleaseSemaphore(semaphore.semaphore());
}

TEST_F(ExecScopesTest, MsgPortAndClipRequestScopes)
{
    const auto before = standin::liveMessagePorts();
    {
        const AOS::AmigaLib::MsgPortScope port(true);
        ASSERT_NE(port.port(), nullptr);
        EXPECT_EQ(standin::liveMessagePorts(), before + 1);
        // Declared after the port, so it is destroyed first and its reply port stays valid for its
        // whole life.
        const AOS::AmigaLib::IOClipReqScope request(port.port(), true);
        ASSERT_NE(request.request(), nullptr);
        EXPECT_EQ(request.request()->io_Message.mn_ReplyPort, port.port());
    }
    EXPECT_EQ(standin::liveMessagePorts(), before);

    // Two failures are armed: the quiet scope uses up the first and the throwing one the second.
    standin::failNext(standin::Failure::Port, 2);
    {
        const AOS::AmigaLib::MsgPortScope quiet(false);
        EXPECT_EQ(quiet.port(), nullptr);
    }
    EXPECT_EQ(execFailureText([] { AOS::AmigaLib::MsgPortScope(true); }),
              "AOS::AmigaLib::MsgPortScope::MsgPortScope(bool) CreatePort(nullptr, 0) failed!");

    // This port has to be created after both port failures are used up, as the request tests need
    // a real one.
    const AOS::AmigaLib::MsgPortScope port(true);
    standin::failNext(standin::Failure::IORequest, 2);
    {
        const AOS::AmigaLib::IOClipReqScope quiet(port.port(), false);
        EXPECT_EQ(quiet.request(), nullptr);
    }
    EXPECT_EQ(execFailureText([&] { AOS::AmigaLib::IOClipReqScope(port.port(), true); }),
              "AOS::AmigaLib::IOClipReqScope::IOClipReqScope(MsgPort*, bool) CreateExtIO(..) failed!");
}

TEST_F(ExecScopesTest, AslRequestScope)
{
    {
        const AOS::Asl::AslRequestTagsScope request(true);
        EXPECT_NE(request.request(), nullptr);
    }
    standin::failNext(standin::Failure::AslRequest, 2);
    {
        const AOS::Asl::AslRequestTagsScope quiet(false);
        EXPECT_EQ(quiet.request(), nullptr);
    }
    const std::string text = execFailureText([] { AOS::Asl::AslRequestTagsScope(true); });
    // Finding the text at position 0 is a prefix test; the rest of the message is left open.
    EXPECT_EQ(text.rfind("AOS::Asl::AslRequestTagsScope::AslRequestTagsScope(bool)", 0), 0u) << text;
}

TEST_F(ExecScopesTest, DataTypeObjectAndIconScopes)
{
    TemporaryDirectory dir;
    standin::addAssign("TestWork", dir.path());
    dir.write("picture.txt", "some text\n");
    // The icon file carries one tool type per line, one without a value and one with; the scope
    // below is given the name without ".info".
    dir.write("Tool.info", "MOCK\nGITDEBUG=yes\n");

    {
        const AOS::DataTypes::DTObjectScope object("TestWork:picture.txt", true);
        EXPECT_NE(object.object(), nullptr);
        const AOS::DataTypes::DTObjectScope quiet("TestWork:missing", false);
        EXPECT_EQ(quiet.object(), nullptr);
    }
    EXPECT_EQ(execFailureText([] { AOS::DataTypes::DTObjectScope("TestWork:missing", true); }),
              "AOS::DataTypes::DTObjectScope::DTObjectScope(const string&, bool) NewDTObject(TestWork:missing) failed!");

    {
        const AOS::Icon::DiskObjectScope icon("TestWork:Tool");
        EXPECT_TRUE(icon.findToolType("MOCK"));
        // The lookup ignores case: "gitdebug" finds GITDEBUG.
        EXPECT_TRUE(icon.findToolType("gitdebug"));
        EXPECT_FALSE(icon.findToolType("HELP"));
        EXPECT_EQ(icon.toolTypeValue("GITDEBUG"), "yes");
        // A tool type without a value and an absent one both read as empty, so only findToolType
        // tells them apart.
        EXPECT_EQ(icon.toolTypeValue("MOCK"), "");
        EXPECT_EQ(icon.toolTypeValue("HELP"), "");
    }
    EXPECT_EQ(execFailureText([] { AOS::Icon::DiskObjectScope("TestWork:missing"); }),
              "AOS::Icon::DiskObjectScope::DiskObjectScope(const string&) GetDiskObject(TestWork:missing) failed!");
    standin::removeAssign("TestWork");
}

TEST_F(ExecScopesTest, WorkbenchCliScopeBorrowsOnlyWhenThereIsNoCli)
{
    Process* const own = AOS::Dos::Library::ThisProcess();
    ASSERT_NE(own, nullptr);
    // The process is shared with the other tests, so its CLI is kept here and put back at the end.
    const BPTR ownCli = own->pr_CLI;
    const BPTR workbenchCli = standin::workbenchProcess()->pr_CLI;
    ASSERT_NE(workbenchCli, 0u);

    // As started from a shell: nothing changes, before or after.
    own->pr_CLI = ownCli != 0 ? ownCli : workbenchCli + 1;
    // If the process had no CLI, this is workbenchCli + 1: nonzero, yet different from the
    // Workbench's own, so an unwanted borrow would be noticed.
    const BPTR shellCli = own->pr_CLI;
    {
        const WorkbenchCliScope scope;
        EXPECT_FALSE(scope.borrowed());
        EXPECT_EQ(own->pr_CLI, shellCli);
    }
    EXPECT_EQ(own->pr_CLI, shellCli);

    // As started from Workbench: the Workbench CLI for the scope's lifetime.
    own->pr_CLI = 0;
    {
        const WorkbenchCliScope scope;
        EXPECT_TRUE(scope.borrowed());
        EXPECT_EQ(own->pr_CLI, workbenchCli);
        // The BPTR is cast straight to a pointer, without a shift.
        EXPECT_EQ(AOS::Dos::Library::Cli(), reinterpret_cast<CommandLineInterface*>(workbenchCli));
    }
    EXPECT_EQ(own->pr_CLI, 0u);
    own->pr_CLI = ownCli;
}

}  // namespace
