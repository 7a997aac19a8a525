/*
 * Pins the translation between Unix-style and Amiga-style paths with tables of inputs and exact
 * expected outputs, then checks the helpers that split, lock and clear. Each table loop names the
 * failing input in its message, so one bad row does not hide the others. Buffers in the size tests
 * are filled with '#' first, so that a stray write shows. The tests share no state and may run in
 * any order.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include <dos/dos.h>
#include <proto/dos.h>

#include "Shell/PathConversion.hpp"
#include "support/TemporaryDirectory.hpp"

namespace {

// The first component after a leading slash becomes the volume, and each whole ".." becomes an
// empty component: "/Work/src/../x.c" gives "Work:src//x.c". An opening quote without a partner
// gets its closing one, so a single quote comes out as two.
TEST(PathConversion, UnixToAmiga) {
    struct Case {
        const char* unix;
        const char* amiga;
    } cases[] = {
        {"/Work/src/../x.c", "Work:src//x.c"},
        {"./a/b", "a/b"},
        {"/Work", "Work:"},
        {"/", ":"},
        {"my\\ file", "my file"},
        {"/usr/lib", "usr:lib"},
        {"../x", "/x"},
        {"./a", "a"},
        {"../../x", "//x"},
        {"a/./b", "a/b"},
        {"", ""},
        {"file.txt", "file.txt"},
        {"..x", "..x"},
        {"a./b", "a./b"},      // a name ending in a dot keeps it
        {"v1../b", "v1../b"},  // "../" counts only as a whole component
        {"a\\../b", "a../b"},  // an escaped dot is just a dot
        {"\"/Work/my dir\"", "\"Work:my dir\""},
        {"\"my dir/x", "\"my dir/x\""},
        {"\"", "\"\""},
    };
    for (const Case& c : cases) {
        char buffer[64];
        EXPECT_TRUE(unixToAmigaPath(c.unix, buffer, sizeof buffer)) << c.unix;
        EXPECT_STREQ(buffer, c.amiga) << c.unix;
    }
}

// The size counts the terminating zero: "/Work" becomes the five characters "Work:", so 6 bytes
// are enough, while 5 give the cut "Work" and FALSE.
TEST(PathConversion, UnixToAmigaStaysWithinTheBuffer) {
    struct Case {
        const char* unix;
        ULONG size;
        BOOL complete;
        const char* amiga;
    } cases[] = {
        {"abc", 3, FALSE, nullptr},  // below 4: nothing written
        {"abc", 4, TRUE, "abc"},
        {"abcd", 4, FALSE, "abc"},
        {"/Work", 6, TRUE, "Work:"},
        {"/Work", 5, FALSE, "Work"},
        {"\"abcdef\"", 5, FALSE, "\"ab\""},  // the closing quote still fits
        {"\"ab\"", 5, TRUE, "\"ab\""},
        {"../x", 4, TRUE, "/x"},
    };
    for (const Case& c : cases) {
        char buffer[16];
        std::memset(buffer, '#', sizeof buffer);
        EXPECT_EQ(unixToAmigaPath(c.unix, buffer, c.size), c.complete) << c.unix << " in " << c.size;
        // A null expectation skips the comparison, because a buffer still full of '#' has no
        // terminator to stop at.
        if (c.amiga) {
            EXPECT_STREQ(buffer, c.amiga) << c.unix << " in " << c.size;
        }
        for (ULONG i = c.size; i < sizeof buffer; ++i) EXPECT_EQ(buffer[i], '#') << c.unix << " wrote byte " << i;
    }
}

// The two directions are not exact inverses: "/Work" becomes "Work:", but "Work:" becomes
// "/Work/". An unclosed quote also stays unclosed here.
TEST(PathConversion, AmigaToUnix) {
    struct Case {
        const char* amiga;
        const char* unix;
    } cases[] = {
        {"Work:Projects/src", "/Work/Projects/src"},
        {"/x", "../x"},
        {"a//b", "a/../b"},
        {"//x", "../../x"},
        {"Work:", "/Work/"},
        {"usr:lib", "/usr/lib"},
        {"a/b", "a/b"},
        {"", ""},
        {"\"Work:my dir\"", "\"/Work/my dir\""},  // the closing quote is copied as it is
        {"\"/x", "\"../x"},
    };
    for (const Case& c : cases) {
        char buffer[64];
        EXPECT_TRUE(amigaToUnixPath(c.amiga, buffer, sizeof buffer)) << c.amiga;
        EXPECT_STREQ(buffer, c.unix) << c.amiga;
    }
}

TEST(PathConversion, AmigaToUnixWritesNothingWhenItMightNotFit) {
    char buffer[16];
    std::memset(buffer, '#', sizeof buffer);
    EXPECT_FALSE(amigaToUnixPath("abcd", buffer, 4));  // 4 characters need 5 bytes
    // Unlike the other direction, a refusal leaves no shortened path behind.
    EXPECT_EQ(buffer[0], '#');
    EXPECT_TRUE(amigaToUnixPath("abcd", buffer, 5));
    EXPECT_STREQ(buffer, "abcd");
    EXPECT_FALSE(amigaToUnixPath("/x", buffer, 4));  // "../x" needs 5
    EXPECT_TRUE(amigaToUnixPath("/x", buffer, 5));
    EXPECT_STREQ(buffer, "../x");
}

// The offset is where the directory part ends. It normally points at the slash before the last
// name (9 in "/Work/dir/file"), but just past it when only a volume or ".." comes before (6 in
// "/Work/file").
TEST(PathConversion, UnixPathPart) {
    struct Case {
        const char* path;
        size_t offset;
    } cases[] = {
        {"/Work/dir/file", 9}, {"/Work/file", 6}, {"../file", 3}, {"file", 0}, {"./file", 0},
        {"./a/file", 3},       {"/Work", 0},      {"//x", 2},     {"//x/y", 3}, {"dir/", 3},
    };
    for (const Case& c : cases) EXPECT_EQ(unixPathPart(c.path) - c.path, ptrdiff_t(c.offset)) << c.path;
}

// The offset is where the last name starts, past its slash. "dir/" gives 4, the end of the string,
// so the name is empty.
TEST(PathConversion, UnixFilePart) {
    struct Case {
        const char* path;
        size_t offset;
    } cases[] = {
        {"/Work/dir/file", 10}, {"dir/", 4}, {"file", 0}, {"//Work", 0}, {"//Work/fi", 7}, {"//Work/a/b", 9},
    };
    for (const Case& c : cases) EXPECT_EQ(unixFilePart(c.path) - c.path, ptrdiff_t(c.offset)) << c.path;
}

TEST(PathConversion, LockUnixPathLocksADrawerByItsUnixWord) {
    TemporaryDirectory directory;
    directory.makeDirectory("my dir");
    // The drawer on disk has a plain space, so the lock succeeds only if the backslash is taken
    // out first.
    const std::string word = directory.path() + "/my\\ dir";
    BPTR lock = lockUnixPath(word.c_str(), SHARED_LOCK);
    ASSERT_NE(lock, 0u) << word;
    UnLock(lock);

    EXPECT_EQ(lockUnixPath((directory.path() + "/missing").c_str(), SHARED_LOCK), 0u);
    const std::string tooLong = "/" + std::string(1100, 'a');
    EXPECT_EQ(lockUnixPath(tooLong.c_str(), SHARED_LOCK), 0u);
}

// The bytes on either side of the cleared pair act as guards against clearing too far.
TEST(PathConversion, ClearBytes) {
    char bytes[4] = {'a', 'b', 'c', 'd'};
    clearBytes(bytes + 1, 2);
    EXPECT_EQ(bytes[0], 'a');
    EXPECT_EQ(bytes[1], 0);
    EXPECT_EQ(bytes[2], 0);
    EXPECT_EQ(bytes[3], 'd');
}

}  // namespace
