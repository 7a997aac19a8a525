#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>
#include <filesystem>

#include <dos/dos.h>
#include <dos/dosextens.h>
#include <proto/dos.h>
#include <cstddef>
#include <proto/exec.h>
#include <standin/dos.h>
#include <standin/exec.h>

#include "AOS/DataTypes/DataTypeInfo.hpp"
#include "AOS/Dos/FileAddress.hpp"
#include "AOS/Dos/Library.hpp"
#include "AOS/Dos/LockScope.hpp"
#include "AOS/Dos/TypedNamesScope.hpp"
#include "AOS/Identifier.hpp"
#include "support/TemporaryDirectory.hpp"

namespace {

using Names = std::vector<std::string>;

class DosLibraryTest : public testing::Test {
protected:
    void SetUp() override
    {
        standin::addAssign("TestWork", dir.path());
        // The process's singletons (the clipboard writer) keep what they
        // allocated until exit: a test counts its own allocations only.
        allocationsBefore = standin::liveAllocations();
    }
    void TearDown() override { standin::removeAssign("TestWork"); }

    // The tests do not rely on the order of a directory scan. Sorting goes by byte value, so
    // "B.TXT" comes before "a.txt" in the expected lists.
    static Names sorted(Names names)
    {
        std::sort(names.begin(), names.end());
        return names;
    }

    TemporaryDirectory dir;
    std::size_t allocationsBefore = 0;
};

TEST_F(DosLibraryTest, ReadFileKeepsTheTextAsItIs)
{
    // The 3000-character line and the last line without a line feed show that neither a line's
    // length nor its ending changes the text.
    const std::string longLine(3000, 'x');
    dir.write("a.txt", "one\n" + longLine + "\nlast");
    EXPECT_EQ(AOS::Dos::Library::ReadFile("TestWork:a.txt"), "one\n" + longLine + "\nlast");
    EXPECT_EQ(AOS::Dos::Library::ReadFile("testwork:a.txt"), "one\n" + longLine + "\nlast") << "an assign in any case";
    EXPECT_EQ(AOS::Dos::Library::ReadFile("TestWork:A.TXT"), "") << "a file name is exact";
    EXPECT_EQ(AOS::Dos::Library::ReadFile("TestWork:missing"), "");
    dir.write("empty", "");
    EXPECT_EQ(AOS::Dos::Library::ReadFile("TestWork:empty"), "");
}

// A long text arrives whole, NULs included, at each size around the
// reader's blocks, from a file and from a pipe (a command's output), and
// keeps no more room than it needs: it is kept as long as it is shown.
TEST_F(DosLibraryTest, ReadFileKeepsEveryByteOfALongTextInRoomItsOwnSize)
{
    const std::size_t block = 65536;
    // The capacity may exceed the size by 64 bytes at most; a buffer left at a doubled size after
    // growing would fail.
    const std::size_t slack = 64;
    // The first three sizes end just before, at and just after a block's edge. 2 * 65536 + 7 =
    // 131079 leaves seven bytes for a third block, and the last size is 64 MiB.
    for (const std::size_t size : {block - 1, block, block + 1, 2 * block + 7, 40 * block, std::size_t{64} << 20}) {
        std::string text(size, '\0');
        for (std::size_t i = 0; i < size; ++i) {
            // Without i / 4099 the bytes would repeat every 256, and exchanged or doubled blocks
            // would go unnoticed. With it, offset 0 holds 0 and offset 65536 holds 15.
            text[i] = static_cast<char>((i * 7 + i / 4099) % 256);
        }
        dir.write("long.bin", text);
        const std::string read = AOS::Dos::Library::ReadFile("TestWork:long.bin");
        ASSERT_EQ(read.size(), size);
        // Compared with == inside EXPECT_TRUE because EXPECT_EQ would print both texts, up to 64
        // MiB each, on a mismatch.
        EXPECT_TRUE(read == text) << size;
        EXPECT_LE(read.capacity(), size + slack) << size;

        // Written in pieces of uneven length, as a command writes.
        const BPTR pipe = Open("PIPE:readfile-test", MODE_NEWFILE);
        ASSERT_NE(pipe, 0u);
        for (std::size_t at = 0; at < size;) {
            // The piece grows with the offset: 1000 bytes at 0, 2000 at 1000, 4000 at 3000. It
            // stays below 71000, and the last one is cut to what remains.
            const std::size_t piece = std::min<std::size_t>(size - at, 1000 + at % 70000);
            ASSERT_EQ(Write(pipe, text.data() + at, static_cast<LONG>(piece)), static_cast<LONG>(piece));
            at += piece;
        }
        // The reader runs on this same thread, so the pipe has to hold the whole text without
        // being drained, and its writing end is closed first to mark the end of the text.
        Close(pipe);
        const std::string piped = AOS::Dos::Library::ReadFile("PIPE:readfile-test");
        ASSERT_EQ(piped.size(), size);
        EXPECT_TRUE(piped == text) << size;
        EXPECT_LE(piped.capacity(), size + slack) << size;
    }
}

TEST_F(DosLibraryTest, WriteFileReplacesTheFile)
{
    // The old text has 24 characters and the new one 8, so a file written over without being cut
    // would keep an old tail.
    dir.write("out.txt", "an older and longer text");
    EXPECT_TRUE(AOS::Dos::Library::WriteFile("TestWork:out.txt", "new\ntext"));
    EXPECT_EQ(dir.read("out.txt"), "new\ntext");
    EXPECT_EQ(standin::liveFileHandles(), 0u);
}

TEST_F(DosLibraryTest, WriteFileReportsWhatCannotBeWritten)
{
    EXPECT_FALSE(AOS::Dos::Library::WriteFile("TestWork:missing/out.txt", "x"));
    // The failed write must not have created the missing drawer on its way.
    EXPECT_FALSE(std::filesystem::exists(dir.file("missing")));
    // A full device: the open works, the write does not.
    EXPECT_FALSE(AOS::Dos::Library::WriteFile("dev:full", "some text"));
    EXPECT_EQ(standin::liveFileHandles(), 0u);
}

TEST_F(DosLibraryTest, ScanDirectoryMatchesPatternWithoutCaseAndSeparatesFilesFromDirectories)
{
    dir.write("a.txt", "");
    dir.write("B.TXT", "");
    dir.write("c.md", "");
    dir.makeDirectory("d.txt");
    dir.makeDirectory("sub");

    // "d.txt" matches the pattern too, but it is a directory and so appears only when the last
    // argument is false.
    EXPECT_EQ(sorted(AOS::Dos::Library::ScanDirectory("TestWork:", "#?.txt", true)), (Names{"B.TXT", "a.txt"}));
    EXPECT_EQ(sorted(AOS::Dos::Library::ScanDirectory("TestWork:", "#?.txt", false)), (Names{"d.txt"}));
    EXPECT_EQ(sorted(AOS::Dos::Library::ScanDirectory("TestWork:", "", true)), (Names{"B.TXT", "a.txt", "c.md"}));
    EXPECT_EQ(sorted(AOS::Dos::Library::ScanDirectory("TestWork:", "", false)), (Names{"d.txt", "sub"}));
    EXPECT_EQ(AOS::Dos::Library::ScanDirectory("TestWork:", "#?.none", true), Names{});
}

TEST_F(DosLibraryTest, ScanDirectoryOfNoDirectoryIsEmpty)
{
    dir.write("file", "x");
    // An existing file and a missing name fail for different reasons, yet both give an empty list,
    // and neither may leave a lock behind.
    EXPECT_EQ(AOS::Dos::Library::ScanDirectory("TestWork:file", "", true), Names{});
    EXPECT_EQ(AOS::Dos::Library::ScanDirectory("TestWork:missing", "", true), Names{});
    EXPECT_EQ(standin::liveLocks(), 0u);
}

TEST_F(DosLibraryTest, ScanDirectoryReturnsEveryEntryBeyondOneBuffer)
{
    // Far more than one 16 KiB buffer of entries.
    Names expected;
    // The fixed part of the name is 49 bytes, so 600 names need more than 29,400 bytes by
    // themselves, and the scan has to fill its buffer more than once.
    for (int i = 0; i < 600; ++i) {
        const std::string name = "entry-with-a-rather-long-name-to-fill-the-buffer-" + std::to_string(i);
        dir.write(name, "");
        expected.push_back(name);
    }
    EXPECT_EQ(sorted(AOS::Dos::Library::ScanDirectory("TestWork:", "entry#?", true)), sorted(expected));
    EXPECT_EQ(standin::liveAllocations(), allocationsBefore);
}

TEST_F(DosLibraryTest, ScanDirectoryReportsAFailedAllocationAsEmpty)
{
    dir.write("a", "");
    // The lock's examination block is the first DOS object, the scan control the second.
    standin::failNext(standin::Failure::DosObject, 1, 1);
    testing::internal::CaptureStderr();
    EXPECT_EQ(AOS::Dos::Library::ScanDirectory("TestWork:", "", true), Names{});
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "AOS::Dos::DosObjectScope::DosObjectScope(long unsigned int) AllocDosObjectTags(1) failed!\n");
    // The examination block was already allocated when the scan control failed, so this path has
    // to free it and the lock as well.
    EXPECT_EQ(standin::liveAllocations(), allocationsBefore);
    EXPECT_EQ(standin::liveLocks(), 0u);
}

TEST_F(DosLibraryTest, RenameNeverReplaces)
{
    dir.write("from", "from");
    dir.write("to", "to");
    EXPECT_FALSE(AOS::Dos::Library::Rename("TestWork:from", "TestWork:to"));
    // The refused rename must leave the target's own content, not merely a file of that name.
    EXPECT_EQ(dir.read("to"), "to");
    EXPECT_TRUE(AOS::Dos::Library::Rename("TestWork:from", "TestWork:new"));
    EXPECT_EQ(dir.read("new"), "from");
    EXPECT_FALSE(std::filesystem::exists(dir.file("from")));
}

TEST_F(DosLibraryTest, CreateAndDeleteFiles)
{
    const BPTR lock = AOS::Dos::Library::CreateDir("TestWork:drawer");
    ASSERT_NE(lock, 0u);
    {
        // The scope takes over the lock CreateDir returned and releases it at the closing brace,
        // which the count of zero afterwards confirms.
        const AOS::Dos::LockScope adopted(lock, true);
        EXPECT_TRUE(adopted.isDirectory);
    }
    EXPECT_EQ(standin::liveLocks(), 0u);
    EXPECT_TRUE(std::filesystem::is_directory(dir.file("drawer")));
    EXPECT_EQ(AOS::Dos::Library::CreateDir("TestWork:missing/drawer"), 0u);

    dir.write("gone", "");
    EXPECT_TRUE(AOS::Dos::Library::DeleteFile("TestWork:gone"));
    EXPECT_FALSE(AOS::Dos::Library::DeleteFile("TestWork:gone"));
}

TEST_F(DosLibraryTest, NamesComeBackInPlatformForm)
{
    dir.makeDirectory("sub");
    const AOS::Dos::LockScope lock("TestWork:sub", true);
    const std::string name = AOS::Dos::Library::NameFromLock(lock.lock);
    // The lock was taken through the assign, but its name is the resolved path, without TestWork:
    // in it.
    EXPECT_EQ(name, dir.platformPath() + "/sub");

    const std::string current = AOS::Dos::Library::GetCurrentDirName();
    ASSERT_FALSE(current.empty());
    EXPECT_NE(current.find(':'), std::string::npos) << current;
    EXPECT_NE(current.front(), '/') << current;
}

// The copy beside the datatype functions has a 256-byte buffer: a name
// that does not fit gives the empty text, where the 512-byte one still works.
TEST_F(DosLibraryTest, NameFromLockWithTheSmallBuffer)
{
    dir.makeDirectory("sub");
    const AOS::Dos::LockScope lock("TestWork:sub", true);
    EXPECT_EQ(AOS::DataTypes::NameFromLock(lock.lock), dir.platformPath() + "/sub");

    // The two parts make 301 bytes before the directory's own path is added: too long for 256, and
    // short enough for 512 while that path stays around 200 bytes or less. They are two parts
    // because common file systems limit one name to 255 bytes.
    const std::string longName = std::string(150, 'l') + "/" + std::string(150, 'm');
    std::filesystem::create_directories(dir.file(longName));
    const AOS::Dos::LockScope longLock("TestWork:" + longName, true);
    EXPECT_EQ(AOS::DataTypes::NameFromLock(longLock.lock), "");
    EXPECT_EQ(AOS::Dos::Library::NameFromLock(longLock.lock), dir.platformPath() + "/" + longName);
}

// The README's address: blanks, "#", "%" and bytes outside ASCII in the
// drawer's name are percent-encoded, so a browser opens that very file.
TEST_F(DosLibraryTest, FileAddressEncodesThePath)
{
    dir.makeDirectory("a b#c%d\xc3\xa9");
    dir.write("a b#c%d\xc3\xa9/README.md", "x");
    const std::string address = AOS::Dos::fileAddress("TestWork:a b#c%d\xc3\xa9/README.md");
    // Encoding goes byte by byte, so the two UTF-8 bytes of one letter become %C3%A9, while the
    // slashes between the parts stay as they are.
    EXPECT_EQ(address, "file://" + dir.path() + "/a%20b%23c%25d%C3%A9/README.md");
}

TEST_F(DosLibraryTest, AssignAddAndFindDosEntry)
{
    dir.makeDirectory("target");
    dir.write("target/file", "through the assign");
    EXPECT_TRUE(AOS::Dos::Library::AssignAdd("QuillTest", "TestWork:target"));
    EXPECT_EQ(AOS::Dos::Library::ReadFile("QuillTest:file"), "through the assign");
    EXPECT_NE(AOS::Dos::Library::FindDosEntry("QuillTest", LDF_ASSIGNS), nullptr);
    EXPECT_EQ(AOS::Dos::Library::FindDosEntry("NoSuchEntry", LDF_ALL), nullptr);
    // A target that cannot be locked must not leave an entry without a directory in the DOS list.
    EXPECT_FALSE(AOS::Dos::Library::AssignAdd("QuillMissing", "TestWork:missing"));
    EXPECT_EQ(AOS::Dos::Library::FindDosEntry("QuillMissing", LDF_ASSIGNS), nullptr);
    // The assign holds its lock: removed, so that the next test of this
    // process finds no lock live.
    EXPECT_NE(AssignLock("QuillTest", 0), 0);
    EXPECT_EQ(AOS::Dos::Library::FindDosEntry("QuillTest", LDF_ASSIGNS), nullptr);
}

TEST(DosProcessTest, ProcessesAndPlainTasks)
{
    Process* const own = AOS::Dos::Library::ThisProcess();
    ASSERT_NE(own, nullptr);
    // A Process structure begins with its Task, so both pointers hold the same address and can be
    // compared after the cast.
    EXPECT_EQ(reinterpret_cast<Task*>(own), FindTask(nullptr));
    EXPECT_EQ(AOS::Dos::Library::FindProcess("Workbench"), standin::workbenchProcess());
    EXPECT_EQ(AOS::Dos::Library::FindProcess("no such task"), nullptr);

    // A plain task is found by exec but is not a process.
    static std::atomic<bool> done{false};
    // The unary plus turns the lambda into a plain function pointer, which works only without
    // captures. That is why done is static; it also stays valid if the task looks at it after the
    // test body has ended.
    Task* const task = CreateTask("quillmere plain task", 0, reinterpret_cast<APTR>(+[] {
                                      while (!done)
                                          std::this_thread::sleep_for(std::chrono::milliseconds(1));
                                  }),
                                  4096);
    ASSERT_NE(task, nullptr);
    // Exec has to find the task first, or the null from FindProcess would prove nothing. The task
    // loops until done is set, so it is alive for both lookups.
    EXPECT_NE(FindTask("quillmere plain task"), nullptr);
    EXPECT_EQ(AOS::Dos::Library::FindProcess("quillmere plain task"), nullptr);
    done = true;
}

TEST(DataTypesTest, GroupNames)
{
    EXPECT_EQ(AOS::DataTypes::groupName(AOS::Identifier("text").id), "Text [text] (Formatted or unformatted text)");
    EXPECT_EQ(AOS::DataTypes::groupName(AOS::Identifier("pict").id), "Picture [pict] (Still picture)");
    EXPECT_EQ(AOS::DataTypes::groupName(AOS::Identifier("syst").id),
              "System [syst] (System file, such as; directory, executable, library, device, font, etc.)");
    EXPECT_EQ(AOS::DataTypes::groupName(0), "undefined");
    // The identifier's case matters: "TEXT" has other bytes than "text" and matches no group.
    EXPECT_EQ(AOS::DataTypes::groupName(AOS::Identifier("TEXT").id), "undefined");
}

TEST_F(DosLibraryTest, DataTypeOfAFile)
{
    dir.write("notes.txt", "plain words in a plain text file\n");
    // The result for an existing file has a group and a name, while a missing file gives group 0
    // and an empty name instead of an error.
    const auto info = AOS::DataTypes::getDataTypeInfo("TestWork:notes.txt");
    EXPECT_EQ(info.groupId, AOS::Identifier("text").id);
    EXPECT_FALSE(info.name.empty());

    const auto missing = AOS::DataTypes::getDataTypeInfo("TestWork:missing");
    EXPECT_EQ(missing.groupId, 0u);
    EXPECT_EQ(missing.name, "");
    EXPECT_EQ(standin::liveLocks(), 0u);
}

}  // namespace

// A name typed on a shell page (Latin-1) reaches its UTF-8 entry only while
// the task says its names are typed; the task's earlier setting comes back.
TEST(TypedNamesScope, LookAlikesAreFoundOnlyWhileItLives)
{
    TemporaryDirectory typed;
    typed.write("caf\xc3\xa9.txt", "x");
    // The entry spells the accented letter as the two bytes C3 A9 and this path as the single byte
    // E9, so an exact comparison of names cannot match them.
    const std::string latin1 = typed.platformPath() + "/caf\xe9.txt";
    EXPECT_EQ(AOS::Dos::LockScope(latin1, false).lock, 0u);
    {
        const AOS::Dos::TypedNamesScope names;
        EXPECT_NE(AOS::Dos::LockScope(latin1, false).lock, 0u);
    }
    EXPECT_EQ(AOS::Dos::LockScope(latin1, false).lock, 0u);
}
