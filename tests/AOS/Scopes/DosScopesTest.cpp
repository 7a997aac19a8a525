/*
 * Checks the scope classes that hold a DOS resource and give it back at the end of a block: locks,
 * file handles, DOS objects, the current and program directory, and the DOS list. Most tests open
 * a scope, use it, and then look from outside, by counting live locks and handles or by reading a
 * file, whether the old state is back. The failure cases compare the full exception texts, so a
 * change of wording or signature in a scope must be repeated here.
 */
#include <gtest/gtest.h>

#include <dos/dos.h>
#include <dos/dosextens.h>
#include <proto/dos.h>
#include <standin/dos.h>
#include <standin/exec.h>

#include "AOS/Dos/CurrentDirNameScope.hpp"
#include "AOS/Dos/CurrentDirScope.hpp"
#include "AOS/Dos/DosListScope.hpp"
#include "AOS/Dos/DosObjectScope.hpp"
#include "AOS/Dos/FileHandleScope.hpp"
#include "AOS/Dos/Library.hpp"
#include "AOS/Dos/LockScope.hpp"
#include "AOS/Dos/ProgramDirScope.hpp"
#include "support/TemporaryDirectory.hpp"

namespace {

using AOS::Dos::CurrentDirNameScope;
using AOS::Dos::CurrentDirScope;
using AOS::Dos::DosListScope;
using AOS::Dos::DosObjectScope;
using AOS::Dos::FileHandleScope;
using AOS::Dos::LockScope;
using AOS::Dos::OpenMode;
using AOS::Dos::ProgramDirScope;

// The text of the runtime_error that a call throws, or "" when none.
template <typename F>
std::string failureText(F&& call)
{
    try {
        call();
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    // An empty result means that the call threw nothing.
    return {};
}

class DosScopesTest : public testing::Test {
protected:
    void SetUp() override { standin::addAssign("TestWork", dir.path()); }
    void TearDown() override
    {
        standin::removeAssign("TestWork");
        // A failure that was ordered but not used up would otherwise strike in the next test.
        standin::resetFailures();
    }

    TemporaryDirectory dir;
};

TEST_F(DosScopesTest, LockScopeExaminesWhatItLocks)
{
    dir.makeDirectory("empty");
    dir.makeDirectory("full");
    dir.write("full/one", "1");
    dir.write("zero", "");
    dir.write("data", "data");

    struct Case {
        const char* path;
        bool isFile, isDirectory, isEmpty;
    };
    // Empty has two meanings: a drawer without entries, or a file of zero bytes.
    const Case cases[] = {
        {"TestWork:empty", false, true, true},
        {"TestWork:full", false, true, false},
        {"TestWork:zero", true, false, true},
        {"TestWork:data", true, false, false},
    };
    for (const auto& c : cases) {
        const LockScope lock(c.path, true);
        EXPECT_NE(lock.lock, 0u) << c.path;
        EXPECT_TRUE(lock.examined) << c.path;
        EXPECT_EQ(lock.isFile, c.isFile) << c.path;
        EXPECT_EQ(lock.isDirectory, c.isDirectory) << c.path;
        EXPECT_EQ(lock.isEmpty, c.isEmpty) << c.path;
        EXPECT_EQ(lock.path, c.path);
    }
    // Each pass destroys its lock, so after four cases none may be left.
    EXPECT_EQ(standin::liveLocks(), 0u);
}

TEST_F(DosScopesTest, LockScopeKeepsTheExaminedBlockOfTheDirectory)
{
    dir.makeDirectory("drawer");
    dir.write("drawer/child.txt", "x");
    const LockScope lock("TestWork:drawer", true);
    // Finding out whether a drawer is empty means looking at its entries, and that must not
    // overwrite the kept block: the name is "drawer" and not "child.txt".
    EXPECT_STREQ(lock.fib.fileInfoBlock()->fib_FileName, "drawer");
}

TEST_F(DosScopesTest, LockScopeOnAMissingPath)
{
    {
        const LockScope lock("TestWork:missing", false);
        EXPECT_EQ(lock.lock, 0u);
        EXPECT_FALSE(lock.examined);
        // A missing path is not reported as empty either, so isEmpty tells something just when
        // examined is true.
        EXPECT_FALSE(lock.isFile || lock.isDirectory || lock.isEmpty);
    }
    EXPECT_EQ(failureText([] { LockScope("TestWork:missing", true); }),
              "AOS::Dos::LockScope::LockScope(const string&, bool) Lock(\"TestWork:missing\", SHARED_LOCK) failed!");
    EXPECT_EQ(standin::liveLocks(), 0u);
}

TEST_F(DosScopesTest, LockScopeAdoptsALock)
{
    dir.write("file", "x");
    {
        // The scope takes over a lock made by the caller and unlocks it, which the count below
        // confirms. The path stays empty, as none was given.
        const LockScope lock(Lock("TestWork:file", SHARED_LOCK), true);
        EXPECT_TRUE(lock.examined);
        EXPECT_TRUE(lock.isFile);
        EXPECT_EQ(lock.path, "");
    }
    EXPECT_EQ(standin::liveLocks(), 0u);

    // With false a null lock is accepted and gives a scope that examined nothing.
    const LockScope none(BPTR{0}, false);
    EXPECT_EQ(none.lock, 0u);
    EXPECT_FALSE(none.examined);
    EXPECT_EQ(failureText([] { LockScope(BPTR{0}, true); }),
              "AOS::Dos::LockScope::LockScope(BPTR, bool) pointer to lock is null!");
}

TEST_F(DosScopesTest, LockScopeThrowsForItsBlockWhateverItWasAsked)
{
    dir.write("file", "x");
    // The flag false excuses a missing path, not a failed allocation. The count of 0 shows that
    // the exception leaves no lock behind.
    standin::failNext(standin::Failure::DosObject);
    EXPECT_EQ(failureText([] { LockScope("TestWork:file", false); }),
              "AOS::Dos::DosObjectScope::DosObjectScope(long unsigned int) AllocDosObjectTags(2) failed!");
    EXPECT_EQ(standin::liveLocks(), 0u);
}

TEST_F(DosScopesTest, ReleasedLockIsNotUnlocked)
{
    dir.write("file", "x");
    BPTR kept = 0;
    {
        LockScope lock("TestWork:file", true);
        // After release the lock belongs to the caller: it is still live when the scope ends and
        // has to be unlocked by hand.
        kept = lock.lock;
        lock.release();
    }
    EXPECT_EQ(standin::liveLocks(), 1u);
    UnLock(kept);
    EXPECT_EQ(standin::liveLocks(), 0u);
}

TEST_F(DosScopesTest, FileHandleScope)
{
    {
        // With false a failed open gives a handle of 0, which callers have to check.
        const FileHandleScope missing("TestWork:missing", MODE_OLDFILE, false);
        EXPECT_EQ(missing.handle(), 0u);
    }
    EXPECT_EQ(failureText([] { FileHandleScope("TestWork:missing", MODE_OLDFILE, true); }),
              "AOS::Dos::FileHandleScope::FileHandleScope(const string&, const AOS::Dos::OpenMode&, bool)"
              " Open(TestWork:missing,1005) failed!");
    // A new file cannot be made in a missing drawer. The number in the text is the open mode, 1005
    // for an old file and 1006 for a new one.
    EXPECT_EQ(failureText([] { FileHandleScope("TestWork:no/such", MODE_NEWFILE, true); }),
              "AOS::Dos::FileHandleScope::FileHandleScope(const string&, const AOS::Dos::OpenMode&, bool)"
              " Open(TestWork:no/such,1006) failed!");

    {
        FileHandleScope file("TestWork:new", MODE_NEWFILE, true);
        ASSERT_NE(file.handle(), 0u);
        // FPuts returns 0 on success. It writes through a buffer, so the contents are read back
        // after the scope has closed the file.
        EXPECT_EQ(FPuts(file.handle(), "text"), 0);
    }
    EXPECT_EQ(dir.read("new"), "text");
    EXPECT_EQ(standin::liveFileHandles(), 0u);

    BPTR kept = 0;
    {
        FileHandleScope file("TestWork:new", MODE_OLDFILE, true);
        kept = file.handle();
        // Released like a lock: the handle outlives the scope and needs the Close below.
        file.release();
    }
    EXPECT_EQ(standin::liveFileHandles(), 1u);
    Close(kept);

    FileHandleScope closed("TestWork:new", MODE_OLDFILE, true);
    // Closing early hands back the result and sets the handle to 0, so the destructor has nothing
    // to close a second time.
    EXPECT_TRUE(closed.close());
    EXPECT_EQ(closed.handle(), 0u);
    EXPECT_EQ(standin::liveFileHandles(), 0u);
}

TEST_F(DosScopesTest, DosObjectScopeChecksTheTypeItHands)
{
    const DosObjectScope fib(DOS_FIB);
    EXPECT_NE(fib.fileInfoBlock(), nullptr);
    // Asking for the wrong kind throws instead of handing out a pointer of the wrong type. The
    // number in the text is the type that was allocated, 2 for the file info block and 1 for the
    // ExAll control.
    EXPECT_EQ(failureText([&] { fib.exAllControl(); }),
              "ExAllControl* AOS::Dos::DosObjectScope::exAllControl() const wrong allocated type (2)!");

    const DosObjectScope control(DOS_EXALLCONTROL);
    EXPECT_NE(control.exAllControl(), nullptr);
    EXPECT_EQ(failureText([&] { control.fileInfoBlock(); }),
              "FileInfoBlock* AOS::Dos::DosObjectScope::fileInfoBlock() const wrong allocated type (1)!");

    standin::failNext(standin::Failure::DosObject);
    EXPECT_EQ(failureText([] { DosObjectScope(DOS_EXALLCONTROL); }),
              "AOS::Dos::DosObjectScope::DosObjectScope(long unsigned int) AllocDosObjectTags(1) failed!");
}

TEST_F(DosScopesTest, CurrentDirScopeRestoresThePreviousDirectory)
{
    dir.write("only-here", "x");
    const BPTR lock = Lock("TestWork:", SHARED_LOCK);
    ASSERT_NE(lock, 0u);
    // CurrentDir returns the previous lock when it sets a new one, so the current directory is
    // read by setting 0 and putting the old lock back at once.
    const BPTR before = CurrentDir(0);
    CurrentDir(before);
    {
        const CurrentDirScope scope(lock);
        EXPECT_EQ(scope.previous(), before);
        EXPECT_EQ(AOS::Dos::Library::ReadFile("only-here"), "x");
    }
    // The call returns what was current up to now, which equals before just when the scope has
    // restored it.
    EXPECT_EQ(CurrentDir(before), before);
    EXPECT_EQ(AOS::Dos::Library::ReadFile("only-here"), "");
    // The scope borrows the lock, so the test frees it, and does so after it has ceased to be the
    // current directory.
    UnLock(lock);
}

TEST_F(DosScopesTest, CurrentDirNameScopeRestoresTheName)
{
    const std::string before = AOS::Dos::Library::GetCurrentDirName();
    {
        // This drawer does not exist: the scope changes the name that is reported, and needs no
        // lock for it.
        const CurrentDirNameScope scope("TestWork:somewhere", true);
        EXPECT_EQ(AOS::Dos::Library::GetCurrentDirName(), "TestWork:somewhere");
    }
    EXPECT_EQ(AOS::Dos::Library::GetCurrentDirName(), before);
}

TEST_F(DosScopesTest, ProgramDirScope)
{
    dir.makeDirectory("prog");
    dir.write("prog/settings.json", "{}");
    // Whatever the real program directory gives, possibly nothing, is kept for comparison after
    // the scope.
    const std::string before = AOS::Dos::Library::ReadFile("PROGDIR:settings.json");
    {
        const ProgramDirScope scope("TestWork:prog", true);
        EXPECT_NE(scope.lock(), 0u);
        EXPECT_EQ(AOS::Dos::Library::ReadFile("PROGDIR:settings.json"), "{}");
    }
    EXPECT_EQ(AOS::Dos::Library::ReadFile("PROGDIR:settings.json"), before);
    EXPECT_EQ(standin::liveLocks(), 0u);

    const std::string text = "AOS::Dos::ProgramDirScope::ProgramDirScope(const string&, bool)"
                             " Lock(TestWork:missing, ACCESS_READ) failed!";
    EXPECT_EQ(failureText([] { ProgramDirScope("TestWork:missing", true); }), text);
    // With false the failure does not throw, but the same text goes to the error stream with a
    // line feed, so capturing has to begin before the scope is made.
    testing::internal::CaptureStderr();
    {
        const ProgramDirScope quiet("TestWork:missing", false);
        EXPECT_EQ(quiet.lock(), 0u);
    }
    EXPECT_EQ(testing::internal::GetCapturedStderr(), text + "\n");
}

TEST_F(DosScopesTest, DosListScopeHoldsTheList)
{
    {
        // The flags combine the kind of access with the part of the list that is wanted, here the
        // assigns for reading.
        const DosListScope list(LDF_READ | LDF_ASSIGNS);
        EXPECT_NE(list.list(), nullptr);
    }
    // Unlocked again: a writer gets the list.
    const DosListScope writer(LDF_WRITE | LDF_ASSIGNS);
    EXPECT_NE(writer.list(), nullptr);
}

}  // namespace
