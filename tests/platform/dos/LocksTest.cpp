/*
 * Drives the dos calls for locks, directory scans, renaming, link following and deletion against
 * real files, and checks both the results and the IoErr reasons for failures. Each test works in a
 * temporary directory reached as Work:, which the fixture fills first and takes away again.
 * Outcomes are often read back on the host side too, so a call that only claims success is caught.
 * Locks must be given back before a test ends, since the fixture compares the count of live ones.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <proto/dos.h>
#include <proto/exec.h>
#include <standin/dos.h>
#include "support/TemporaryDirectory.hpp"

namespace {

class Locks : public ::testing::Test {
protected:
    void SetUp() override {
        dir.write("one.txt", "1");
        dir.write("TWO.TXT", "22");
        dir.write("three.md", "");
        dir.makeDirectory("dir.txt");
        standin::addAssign("Work", dir.path());
    }
    void TearDown() override {
        standin::removeAssign("Work");
        EXPECT_EQ(standin::liveLocks(), locksBefore) << "a lock was left";
    }

    // Every entry ExAll gives for a pattern, looping until the scan ends.
    std::vector<std::pair<std::string, LONG>> scan(const char* pattern, LONG bufferSize) {
        std::vector<std::pair<std::string, LONG>> out;
        BPTR lock = Lock("Work:", SHARED_LOCK);
        auto* control = static_cast<ExAllControl*>(AllocDosObject(DOS_EXALLCONTROL, nullptr));
        // The compiled pattern can be longer than its text, hence twice the length plus 2: 14
        // bytes for the six characters of #?.txt.
        std::vector<char> compiled(std::strlen(pattern) * 2 + 2);
        if (*pattern) {
            EXPECT_GE(ParsePatternNoCase(pattern, compiled.data(), static_cast<LONG>(compiled.size())), 0);
            control->eac_MatchString = reinterpret_cast<UBYTE*>(compiled.data());
        }
        std::vector<char> buffer(static_cast<size_t>(bufferSize));
        bool more;
        int calls = 0;
        do {
            more = ExAll(lock, reinterpret_cast<ExAllData*>(buffer.data()), bufferSize, ED_TYPE, control);
            // A false result can mean the end or an error, and only IoErr tells them apart. The
            // final call may still have filled the buffer, so its entries are read below before
            // the loop ends.
            if (!more) {
                EXPECT_EQ(IoErr(), ERROR_NO_MORE_ENTRIES);
            }
            // With eac_Entries at zero the buffer holds nothing from this call, and walking it
            // would read leftovers of the previous batch.
            auto* ed = control->eac_Entries ? reinterpret_cast<ExAllData*>(buffer.data()) : nullptr;
            for (; ed; ed = ed->ed_Next) out.emplace_back(reinterpret_cast<char*>(ed->ed_Name), ed->ed_Type);
        } while (more && ++calls < 100);
        FreeDosObject(DOS_EXALLCONTROL, control);
        UnLock(lock);
        // The host gives entries in no fixed order. Sorting by bytes puts capitals first, so
        // TWO.TXT comes before dir.txt in the expected lists.
        std::sort(out.begin(), out.end());
        return out;
    }

    TemporaryDirectory dir;
    // Taken while the fixture is built, before SetUp runs, so locks already held elsewhere do not
    // count against the test.
    size_t locksBefore = standin::liveLocks();
};

TEST_F(Locks, ExamineTellsFilesFromDirectoriesAndExNextListsEntries) {
    BPTR lock = Lock("Work:", SHARED_LOCK);
    ASSERT_NE(lock, 0u);
    FileInfoBlock fib;
    ASSERT_TRUE(Examine(lock, &fib));
    // The sign carries the kind: above zero for a directory, below zero for a file, as checked for
    // TWO.TXT further down.
    EXPECT_GT(fib.fib_DirEntryType, 0);
    std::set<std::string> names;
    while (ExNext(lock, &fib)) names.insert(fib.fib_FileName);
    EXPECT_EQ(IoErr(), ERROR_NO_MORE_ENTRIES);
    EXPECT_EQ(names, (std::set<std::string>{"TWO.TXT", "dir.txt", "one.txt", "three.md"}));
    UnLock(lock);

    BPTR file = Lock("Work:TWO.TXT", SHARED_LOCK);
    ASSERT_TRUE(Examine(file, &fib));
    EXPECT_LT(fib.fib_DirEntryType, 0);
    EXPECT_EQ(fib.fib_Size, 2);
    EXPECT_STREQ(fib.fib_FileName, "TWO.TXT");
    BPTR copy = DupLock(file);
    EXPECT_EQ(SameLock(file, copy), LOCK_SAME);
    UnLock(copy);
    UnLock(file);
}

// Examine reads the drawer itself, not its entries: a walk reads them when
// it starts, so it finds what the drawer holds then, and every Examine
// starts the walk over.
TEST_F(Locks, ExNextWalksTheDrawerAsItIsWhenTheWalkStarts) {
    BPTR lock = Lock("Work:", SHARED_LOCK);
    ASSERT_NE(lock, 0u);
    FileInfoBlock fib;
    ASSERT_TRUE(Examine(lock, &fib));
    EXPECT_STREQ(fib.fib_FileName, std::filesystem::path(dir.path()).filename().c_str());
    dir.write("later.txt", "made after the Examine");
    const auto walk = [&] {
        std::set<std::string> names;
        while (ExNext(lock, &fib)) names.insert(fib.fib_FileName);
        return names;
    };
    EXPECT_EQ(walk(), (std::set<std::string>{"TWO.TXT", "dir.txt", "later.txt", "one.txt", "three.md"}));

    std::filesystem::remove(std::filesystem::path(dir.path()) / "later.txt");
    ASSERT_TRUE(Examine(lock, &fib));
    EXPECT_GT(fib.fib_DirEntryType, 0);
    EXPECT_EQ(walk(), (std::set<std::string>{"TWO.TXT", "dir.txt", "one.txt", "three.md"}));
    UnLock(lock);
}

TEST_F(Locks, ExAllMatchesPatternsWithoutRegardToCase) {
    using Entries = std::vector<std::pair<std::string, LONG>>;
    EXPECT_EQ(scan("#?.txt", 16384),
              (Entries{{"TWO.TXT", ST_FILE}, {"dir.txt", ST_USERDIR}, {"one.txt", ST_FILE}}));
    EXPECT_EQ(scan("", 16384).size(), 4u) << "no pattern: every entry, no . or ..";
    EXPECT_EQ(scan("~(#?.txt)", 16384), (Entries{{"three.md", ST_FILE}}));
}

TEST_F(Locks, ExAllContinuesWhenTheBufferIsFull) {
    // The names f0 to f199 take 890 bytes with their closing nulls (10 of 3, 90 of 4, 100 of 5),
    // so a 512-byte buffer cannot hold them and ExAll has to go on over several calls.
    for (int i = 0; i < 200; ++i) dir.write("many/f" + std::to_string(i), "");
    standin::addAssign("Work", dir.path() + "/many");
    auto all = scan("", 512);
    EXPECT_EQ(all.size(), 200u);
    // A buffer that cannot take even one entry must fail with another reason than the end of the
    // scan, or a caller would take the directory for empty.
    auto tooSmall = [&] {
        BPTR lock = Lock("Work:", SHARED_LOCK);
        auto* control = static_cast<ExAllControl*>(AllocDosObject(DOS_EXALLCONTROL, nullptr));
        char buffer[16];
        LONG more = ExAll(lock, reinterpret_cast<ExAllData*>(buffer), sizeof buffer, ED_TYPE, control);
        // Saved at once, because the clean-up calls below may set a reason of their own.
        LONG error = IoErr();
        FreeDosObject(DOS_EXALLCONTROL, control);
        UnLock(lock);
        return std::make_pair(more, error);
    }();
    EXPECT_EQ(tooSmall.first, DOSFALSE);
    EXPECT_NE(tooSmall.second, ERROR_NO_MORE_ENTRIES) << "not mistaken for the end of the scan";
}

TEST_F(Locks, RenameNeverReplacesButReplaceFileDoes) {
    EXPECT_FALSE(Rename("Work:one.txt", "Work:TWO.TXT")) << "TWO.TXT exists";
    EXPECT_EQ(IoErr(), ERROR_OBJECT_EXISTS);
    EXPECT_EQ(dir.read("TWO.TXT"), "22");
    EXPECT_EQ(dir.read("one.txt"), "1");

    // The target differs from the source only in case, so it must not count as an existing file
    // that blocks the rename.
    EXPECT_TRUE(Rename("Work:one.txt", "Work:ONE.txt")) << "only the case changes";
    EXPECT_TRUE(std::filesystem::exists(dir.path() + "/ONE.txt"));
    EXPECT_FALSE(std::filesystem::exists(dir.path() + "/one.txt"));

    EXPECT_TRUE(Rename("Work:ONE.txt", "Work:dir.txt/moved"));
    EXPECT_EQ(dir.read("dir.txt/moved"), "1");
    EXPECT_FALSE(Rename("Work:missing", "Work:x"));
    EXPECT_EQ(IoErr(), ERROR_OBJECT_NOT_FOUND);

    EXPECT_TRUE(ReplaceFile("Work:dir.txt/moved", "Work:TWO.TXT"));
    EXPECT_EQ(dir.read("TWO.TXT"), "1");

    // A link stays a link: the file it leads to is replaced.
    dir.write("new.txt", "3");
    std::filesystem::create_symlink("TWO.TXT", dir.path() + "/link");
    EXPECT_TRUE(ReplaceFile("Work:new.txt", "Work:link"));
    EXPECT_TRUE(std::filesystem::is_symlink(dir.path() + "/link"));
    EXPECT_EQ(dir.read("TWO.TXT"), "3");
}

// The file a write reaches, named so that a new file can be made beside it:
// a name that is no link as given, a relative link read from the drawer it
// really lies in, a chain followed to its end (a missing file too); one
// without an end fails.
TEST_F(Locks, SoftLinkEndNamesTheFileAWriteReaches) {
    namespace fs = std::filesystem;
    // The expected ends start from the canonical directory, because following links gives a
    // resolved path and the temporary directory itself may lie behind a link.
    const std::string real = fs::canonical(dir.path()).string();
    dir.makeDirectory("deep");
    // deep/via leads to dir.txt, where rel points to ../one.txt. Counted from dir.txt that is
    // one.txt at the top; counted from the written path deep/via it would be deep/one.txt, which
    // does not exist.
    fs::create_symlink("../dir.txt", dir.path() + "/deep/via");
    fs::create_symlink("../one.txt", dir.path() + "/dir.txt/rel");
    // A chain of two, first to second to gone.txt, which does not exist. Its drawer does, so a
    // file could be made there and the call succeeds.
    fs::create_symlink("second", dir.path() + "/first");
    fs::create_symlink(real + "/dir.txt/gone.txt", dir.path() + "/second");
    // Here the drawer named missing does not exist either, so no file could be made at the end and
    // the call fails.
    fs::create_symlink("missing/x", dir.path() + "/away");
    fs::create_symlink("loop2", dir.path() + "/loop1");
    fs::create_symlink("loop1", dir.path() + "/loop2");
    const struct {
        const char* name;
        std::string end;  // a host path, or the name as given; empty: fails with reason
        LONG reason;
    } cases[] = {
        {"Work:one.txt", "Work:one.txt", 0},
        {"Work:new.txt", "Work:new.txt", 0},
        {"Work:deep/via/rel", real + "/one.txt", 0},
        {"Work:first", real + "/dir.txt/gone.txt", 0},
        {"Work:loop1", "", ERROR_TOO_MANY_LEVELS},
        {"Work:away", "", ERROR_DIR_NOT_FOUND},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        char end[512] = {};
        const LONG result = SoftLinkEnd(c.name, end, sizeof end);
        EXPECT_EQ(result != 0, !c.end.empty());
        if (c.end.empty()) {
            EXPECT_EQ(IoErr(), c.reason);
        } else {
            // An end that begins with a slash is a host path and is compared in volume form; a
            // name that is no link comes back just as it was given.
            EXPECT_EQ(std::string(end), c.end.front() == '/' ? platformPathOf(c.end) : c.end);
        }
    }
    char small[4];
    EXPECT_FALSE(SoftLinkEnd("Work:one.txt", small, sizeof small));
    EXPECT_EQ(IoErr(), ERROR_LINE_TOO_LONG);
}

TEST_F(Locks, CreateAndDeleteDirectories) {
    BPTR made = CreateDir("Work:new");
    ASSERT_NE(made, 0u);
    UnLock(made);
    EXPECT_EQ(CreateDir("Work:new"), 0u);
    EXPECT_EQ(IoErr(), ERROR_OBJECT_EXISTS);
    dir.write("new/file", "x");
    // DeleteFile removes directories too, but only empty ones, so the file inside has to go first.
    EXPECT_FALSE(DeleteFile("Work:new"));
    EXPECT_EQ(IoErr(), ERROR_DIRECTORY_NOT_EMPTY);
    EXPECT_FALSE(DeleteFile("Work:New/FILE")) << "names are exact";
    EXPECT_EQ(IoErr(), ERROR_OBJECT_NOT_FOUND);
    EXPECT_TRUE(DeleteFile("Work:new/file"));
    EXPECT_TRUE(DeleteFile("Work:new"));
    EXPECT_FALSE(DeleteFile("Work:new"));
    EXPECT_EQ(IoErr(), ERROR_OBJECT_NOT_FOUND);
}

TEST_F(Locks, LockFailsForMissingNamesAndDevices) {
    EXPECT_EQ(Lock("Work:missing", SHARED_LOCK), 0u);
    EXPECT_EQ(IoErr(), ERROR_OBJECT_NOT_FOUND);
    EXPECT_EQ(Lock("NIL:", SHARED_LOCK), 0u);
}

}  // namespace

namespace {

// A link is locked through to what it names; a link to nothing cannot be
// locked at all (object not found), so it is neither a drawer nor a file.
TEST_F(Locks, LinksAreLockedThroughAndDanglingOnesAreNotFound) {
    std::filesystem::create_symlink(dir.file("dir.txt"), dir.file("to-dir"));
    std::filesystem::create_symlink(dir.file("one.txt"), dir.file("to-file"));
    std::filesystem::create_symlink(dir.file("gone"), dir.file("dangling"));

    struct Case {
        const char* name;
        bool locks;
        bool directory;
    };
    for (const Case& c : {Case{"Work:to-dir", true, true}, Case{"Work:to-file", true, false},
                          Case{"Work:dangling", false, false}}) {
        const BPTR lock = Lock(c.name, SHARED_LOCK);
        EXPECT_EQ(lock != 0, c.locks) << c.name;
        if (lock == 0) {
            EXPECT_EQ(IoErr(), ERROR_OBJECT_NOT_FOUND) << c.name;
            continue;
        }
        auto* info = static_cast<FileInfoBlock*>(AllocDosObject(DOS_FIB, nullptr));
        ASSERT_TRUE(Examine(lock, info)) << c.name;
        // Examine describes the target, not the link, so to-dir counts as a directory and to-file
        // as a file.
        EXPECT_EQ(info->fib_DirEntryType > 0, c.directory) << c.name;
        FreeDosObject(DOS_FIB, info);
        UnLock(lock);
    }
}

}  // namespace
