/*
 * Checks two scope objects that clean up files on T:. The queue hands out numbered names and keeps
 * a limited number of the newest files until it is destroyed; the other scope deletes by name
 * prefix when it ends. Inner blocks end each object's lifetime, so the checks after them see what
 * destruction left behind.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include <standin/dos.h>

#include "AOS/Dos/Library.hpp"
#include "AOS/TempFilesQueueScope.hpp"
#include "AOS/TempFilesScope.hpp"

namespace {

namespace fs = std::filesystem;


// Whether the platform path names an existing file (written with one byte).
bool present(const std::string& platformPath)
{
    // An empty file would read as absent here, so the tests write at least one byte to each file.
    return !AOS::Dos::Library::ReadFile(platformPath).empty();
}

TEST(TempFilesQueueScopeTest, KeepsTheNewestFiles)
{
    std::string first, second, third;
    {
        TempFilesQueueScope queue("T:", "quillmere.queue.", 2);
        first = queue.nextFileName();
        EXPECT_EQ(first, "T:quillmere.queue.0.blob");
        ASSERT_TRUE(AOS::Dos::Library::WriteFile(first, "0"));
        second = queue.nextFileName();
        EXPECT_EQ(second, "T:quillmere.queue.1.blob");
        ASSERT_TRUE(AOS::Dos::Library::WriteFile(second, "1"));
        EXPECT_TRUE(present(first));

        third = queue.nextFileName();
        EXPECT_EQ(third, "T:quillmere.queue.2.blob");
        ASSERT_TRUE(AOS::Dos::Library::WriteFile(third, "2"));
        // With a length of 2, files 1 and 2 fill the queue, so file 0 is gone while the queue
        // still lives.
        EXPECT_FALSE(present(first));
        EXPECT_TRUE(present(second));
        EXPECT_TRUE(present(third));
    }
    EXPECT_FALSE(present(second));
    EXPECT_FALSE(present(third));
}

TEST(TempFilesQueueScopeTest, NamesNeverWrittenAreNoTrouble)
{
    TempFilesQueueScope queue("T:", "quillmere.unwritten.", 3);
    // Five names pass through a queue of three, so names without a file behind them are dropped
    // too; numbering still runs on from 4 to 5.
    for (int i = 0; i < 5; ++i)
        queue.nextFileName();
    EXPECT_EQ(queue.nextFileName(), "T:quillmere.unwritten.5.blob");
}

TEST(TempFilesQueueScopeTest, RefusesAQueueShorterThanTwo)
{
    // 1 is the largest length refused, 0 the smallest ULONG.
    for (ULONG length : {0u, 1u}) {
        try {
            TempFilesQueueScope queue("T:", "p", length);
            ADD_FAILURE() << "no exception for " << length;
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(std::string(e.what()),
                      "TempFilesQueueScope::TempFilesQueueScope(const string&, const string&, long unsigned int)"
                      " minQueueLen = "
                          + std::to_string(length) + " have to be greater or equal 2!");
        }
    }
}

TEST(TempFilesScopeTest, DeletesMatchingFilesInAnyCaseOnly)
{
    const fs::path temp = standin::temporaryDirectory();
    ASSERT_TRUE(AOS::Dos::Library::WriteFile("T:quillmere.a", "x"));
    ASSERT_TRUE(AOS::Dos::Library::WriteFile("T:QUILLMERE.B", "x"));
    ASSERT_TRUE(AOS::Dos::Library::WriteFile("T:other.c", "x"));
    // The drawer's name matches the prefix as well, which shows that only files are deleted.
    fs::create_directory(temp / "quillmere.drawer");
    {
        const TempFilesScope cleanup("T:", "quillmere.");
        EXPECT_TRUE(fs::exists(temp / "quillmere.a"));  // nothing happens before the end
    }
    EXPECT_FALSE(fs::exists(temp / "quillmere.a"));
    EXPECT_FALSE(fs::exists(temp / "QUILLMERE.B"));
    EXPECT_TRUE(fs::exists(temp / "other.c"));
    EXPECT_TRUE(fs::is_directory(temp / "quillmere.drawer"));
}

}  // namespace
