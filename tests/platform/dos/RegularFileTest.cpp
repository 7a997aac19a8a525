#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <string>

#include <dos/regularfile.h>
#include <proto/dos.h>
#include <standin/dos.h>
#include <standin/exec.h>
#include "support/TemporaryDirectory.hpp"

namespace {

class RegularFiles : public ::testing::Test {
protected:
    void SetUp() override {
        dir.write("plain.txt", "text");
        dir.write("outside/target.txt", "theirs");
        dir.makeDirectory("drawer");
        std::filesystem::create_symlink("outside/target.txt", dir.path() + "/link");
        std::filesystem::create_symlink("outside/missing.txt", dir.path() + "/dangling");
        ASSERT_EQ(mkfifo((dir.path() + "/fifo").c_str(), 0600), 0);
        standin::addAssign("Work", dir.path());
    }
    void TearDown() override { standin::removeAssign("Work"); }

    static std::string faultText(LONG code) {
        char text[128];
        Fault(code, nullptr, text, sizeof text);
        return text;
    }

    TemporaryDirectory dir;
};

// Only a plain file opens; a link (dangling or not) and every other kind of
// object fail with the platform's reason, and a FIFO without a writer
// never blocks the open.
TEST_F(RegularFiles, OnlyAPlainFileOpensAndTheOthersSayWhy) {
    BPTR file = OpenRegularFile("Work:plain.txt");
    ASSERT_NE(file, 0u);
    char text[16] = {};
    EXPECT_EQ(Read(file, text, sizeof text), 4);
    EXPECT_STREQ(text, "text");
    Close(file);

    const struct {
        const char* name;
        LONG reason;
    } refused[] = {
        {"Work:link", ERROR_IS_SOFT_LINK},         {"Work:dangling", ERROR_IS_SOFT_LINK},
        {"Work:drawer", ERROR_OBJECT_WRONG_TYPE},  {"Work:fifo", ERROR_OBJECT_WRONG_TYPE},
        {"Work:missing", ERROR_OBJECT_NOT_FOUND},  {"NIL:", ERROR_OBJECT_WRONG_TYPE},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(OpenRegularFile(c.name), 0u);
        EXPECT_EQ(IoErr(), c.reason);
    }
    EXPECT_EQ(faultText(ERROR_IS_SOFT_LINK), "object is soft link");
    EXPECT_EQ(faultText(ERROR_OBJECT_WRONG_TYPE), "object is not of required type");
}

// Each new file beside a name has a name of its own, made afresh: never an
// existing entry, never through a link.
TEST_F(RegularFiles, NewFilesBesideANameEachHaveTheirOwnName) {
    std::set<std::string> names;
    for (int i = 0; i < 20; ++i) {
        char name[256];
        BPTR file = OpenNewFileBeside("Work:plain.txt", name, sizeof name);
        ASSERT_NE(file, 0u);
        EXPECT_EQ(std::string(name).rfind("Work:plain.txt.", 0), 0u) << name;
        EXPECT_EQ(Write(file, "x", 1), 1);
        EXPECT_TRUE(Close(file));
        EXPECT_TRUE(names.insert(name).second) << name;
        EXPECT_TRUE(std::filesystem::is_regular_file(dir.path() + "/" + (name + 5)));
    }
    char small[8];
    EXPECT_EQ(OpenNewFileBeside("Work:plain.txt", small, sizeof small), 0u);
    EXPECT_EQ(IoErr(), ERROR_LINE_TOO_LONG);
    char name[256];
    EXPECT_EQ(OpenNewFileBeside("Work:gone/x", name, sizeof name), 0u);
    EXPECT_EQ(IoErr(), ERROR_DIR_NOT_FOUND);
    EXPECT_EQ(dir.read("plain.txt"), "text");
}

// ReplaceRegularFile replaces a plain file or makes a missing one; a link
// or another object at the name is refused and stays as it was, and so
// does what a link leads to.
TEST_F(RegularFiles, AReplacementReachesOnlyAPlainFile) {
    dir.write("new", "fresh");
    EXPECT_TRUE(ReplaceRegularFile("Work:new", "Work:plain.txt"));
    EXPECT_EQ(dir.read("plain.txt"), "fresh");
    dir.write("new", "made");
    EXPECT_TRUE(ReplaceRegularFile("Work:new", "Work:made.txt"));
    EXPECT_EQ(dir.read("made.txt"), "made");

    for (const auto& [name, reason] : {std::pair<std::string, LONG>{"link", ERROR_IS_SOFT_LINK},
                                       {"dangling", ERROR_IS_SOFT_LINK},
                                       {"drawer", ERROR_OBJECT_WRONG_TYPE},
                                       {"fifo", ERROR_OBJECT_WRONG_TYPE}}) {
        SCOPED_TRACE(name);
        dir.write("new", "refused");
        EXPECT_FALSE(ReplaceRegularFile("Work:new", ("Work:" + name).c_str()));
        EXPECT_EQ(IoErr(), reason);
        EXPECT_EQ(dir.read("new"), "refused") << "the new file stays for its maker to remove";
    }
    EXPECT_TRUE(std::filesystem::is_symlink(dir.path() + "/link"));
    EXPECT_TRUE(std::filesystem::is_symlink(dir.path() + "/dangling"));
    EXPECT_EQ(dir.read("outside/target.txt"), "theirs");
    EXPECT_FALSE(std::filesystem::exists(dir.path() + "/outside/missing.txt"));
}

// The new file beside a plain file has that file's bits from the moment it
// is made, whatever the mask takes away: the new text of a private file is
// never readable by others, and a shared one's is not made private. Beside
// a name that is no plain file, a new file gets the usual bits.
TEST_F(RegularFiles, ANewFileHasTheBitsOfTheFileItReplacesFromItsCreation) {
    struct Case {
        mode_t old;
        mode_t mask;
    };
    for (const Case c : {Case{0600, 022}, Case{0600, 0}, Case{0640, 077}, Case{0755, 022}, Case{0444, 0}}) {
        SCOPED_TRACE(testing::Message() << std::oct << c.old << " with mask " << c.mask);
        ASSERT_EQ(chmod((dir.path() + "/plain.txt").c_str(), c.old), 0);
        const mode_t before = umask(c.mask);
        char name[256];
        BPTR file = OpenNewFileBeside("Work:plain.txt", name, sizeof name);
        umask(before);
        ASSERT_NE(file, 0u);
        const std::string made = dir.path() + "/" + (name + 5);
        struct stat status {};
        ASSERT_EQ(stat(made.c_str(), &status), 0);
        EXPECT_EQ(status.st_mode & 07777, c.old) << "as made, before a byte is written";
        EXPECT_EQ(Write(file, "secret", 6), 6);
        EXPECT_TRUE(Close(file));
        ASSERT_EQ(stat(made.c_str(), &status), 0);
        EXPECT_EQ(status.st_mode & 07777, c.old);
        EXPECT_TRUE(ReplaceRegularFile(name, "Work:plain.txt"));
    }

    const mode_t before = umask(022);
    char name[256];
    BPTR file = OpenNewFileBeside("Work:link", name, sizeof name);
    umask(before);
    ASSERT_NE(file, 0u);
    Close(file);
    struct stat status {};
    ASSERT_EQ(stat((dir.path() + "/" + (name + 5)).c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0644u) << "not the bits of what the link leads to";
}

// A flush to disk that fails (a full disk found when the delayed blocks are
// given out) fails the replacement with its reason: the old file stays as
// it was, the new one stays for its maker to remove.
TEST_F(RegularFiles, AFailedFlushLeavesTheOldFile) {
    for (const bool plain : {true, false}) {
        SCOPED_TRACE(plain ? "ReplaceRegularFile" : "ReplaceFile");
        dir.write("new", "fresh");
        standin::failNext(standin::Failure::Flush);
        EXPECT_FALSE(plain ? ReplaceRegularFile("Work:new", "Work:plain.txt") : ReplaceFile("Work:new", "Work:link"));
        EXPECT_EQ(IoErr(), ERROR_DISK_FULL);
        EXPECT_EQ(faultText(IoErr()), "disk is full");
        EXPECT_EQ(dir.read("plain.txt"), "text");
        EXPECT_EQ(dir.read("outside/target.txt"), "theirs");
        EXPECT_EQ(dir.read("new"), "fresh");
    }
    // The plan was used up: the next replacement goes through.
    EXPECT_TRUE(ReplaceRegularFile("Work:new", "Work:plain.txt"));
    EXPECT_EQ(dir.read("plain.txt"), "fresh");
}

TEST_F(RegularFiles, ALinkGivesTheTextItHolds) {
    char text[64];
    EXPECT_EQ(ReadLinkText("Work:dangling", text, sizeof text), 19);
    EXPECT_STREQ(text, "outside/missing.txt");
    EXPECT_EQ(ReadLinkText("Work:plain.txt", text, sizeof text), -1);
    EXPECT_EQ(IoErr(), ERROR_OBJECT_WRONG_TYPE);
    EXPECT_EQ(ReadLinkText("Work:link", text, 4), -1);
    EXPECT_EQ(IoErr(), ERROR_LINE_TOO_LONG);
}

}  // namespace
