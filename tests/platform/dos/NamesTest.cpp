/*
 * Checks how dos names turn into host paths and back: assigns, volumes, parents, the current
 * directory, PROGDIR: and T:. HostPath gives the host side of a name without needing the entry to
 * exist, while NameFromLock goes the other way from a lock. The current directory, the program
 * directory and T: are state of the whole process, so tests that change them put them back.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>
#include <sys/wait.h>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <proto/dos.h>
#include <standin/children.h>
#include <standin/dos.h>
#include "support/TemporaryDirectory.hpp"

namespace {

std::string nameOf(BPTR lock) {
    char buffer[512];
    return NameFromLock(lock, buffer, sizeof buffer) ? buffer : "<failed>";
}

class Names : public ::testing::Test {
protected:
    void SetUp() override {
        dir.write("Sub/File.TXT", "x");
        dir.makeDirectory("Other");
        standin::addAssign("Work", dir.path());
    }
    void TearDown() override { standin::removeAssign("Work"); }
    TemporaryDirectory dir;
};

TEST_F(Names, AssignsVolumesAndParentsResolveToHostPaths) {
    const std::string sub = dir.path() + "/Sub";
    struct Case {
        const char* name;
        std::string host;
    } cases[] = {
        {"Work:Sub", sub},
        {"work:Sub/File.TXT", sub + "/File.TXT"},           // case-insensitive assign, exact names
        {"Work:sub/file.txt", dir.path() + "/sub/file.txt"}, // another case: kept as written
        {"WORK:Sub/missing/x.y", sub + "/missing/x.y"},      // the rest kept as written
        {"Work:Sub//Other", dir.path() + "/Other"},          // an empty name is the parent
        {"Work:Sub/", sub},
        {"SYS:", "/"},
        {"sys:etc", "/etc"},
    };
    for (const auto& c : cases) EXPECT_EQ(HostPath(c.name), c.host) << c.name;
    EXPECT_EQ(HostPath(dir.platformPath().c_str()), dir.path());
    EXPECT_EQ(HostPath("NIL:"), "/dev/null");
}

TEST_F(Names, RelativeNamesFollowTheCurrentDirectoryAndLeadingSlashIsTheParent) {
    BPTR sub = Lock("Work:Sub", SHARED_LOCK);
    ASSERT_NE(sub, 0u);
    // CurrentDir hands back the lock it replaces; that one is put back below before sub is
    // released, so no freed lock stays current.
    BPTR old = CurrentDir(sub);
    EXPECT_EQ(HostPath("File.TXT"), dir.path() + "/Sub/File.TXT");
    EXPECT_EQ(HostPath("/Other"), dir.path() + "/Other");
    // The volume is the first part of the host path: for /tmp/abc the next slash is at 4,
    // substr(1, 3) gives tmp, and the root is /tmp.
    EXPECT_EQ(HostPath(":"), "/" + dir.path().substr(1, dir.path().find('/', 1) - 1)) << "the volume's root";
    char name[256];
    ASSERT_TRUE(GetCurrentDirName(name, sizeof name));
    EXPECT_EQ(std::string(name), dir.platformPath() + "/Sub");
    ASSERT_TRUE(SetCurrentDirName("Work:Sub"));
    ASSERT_TRUE(GetCurrentDirName(name, sizeof name));
    EXPECT_STREQ(name, "Work:Sub");
    EXPECT_FALSE(GetCurrentDirName(name, 3)) << "a buffer too small fails";
    CurrentDir(old);
    ASSERT_TRUE(GetCurrentDirName(name, sizeof name));
    EXPECT_STREQ(name, "Work:Sub") << "CurrentDir leaves the name alone";
    UnLock(sub);
}

TEST_F(Names, NamesGivenBackAreInVolumeForm) {
    BPTR lock = Lock("work:Sub/File.TXT", SHARED_LOCK);
    ASSERT_NE(lock, 0u);
    EXPECT_EQ(nameOf(lock), dir.platformPath() + "/Sub/File.TXT");
    BPTR parent = ParentDir(lock);
    EXPECT_EQ(nameOf(parent), dir.platformPath() + "/Sub");
    UnLock(parent);
    UnLock(lock);
    EXPECT_EQ(nameOf(0), "SYS:");
    char small[4];
    BPTR root = Lock("SYS:", SHARED_LOCK);
    // SYS: has four characters and needs a fifth byte for the closing null, so this buffer is one
    // short.
    EXPECT_FALSE(NameFromLock(root, small, sizeof small));
    EXPECT_EQ(IoErr(), ERROR_LINE_TOO_LONG);
    UnLock(root);
}

TEST_F(Names, UnknownDevicesFailAndRemovedAssignsVanish) {
    EXPECT_EQ(Lock("NoSuchDevice12345:x", SHARED_LOCK), 0u);
    EXPECT_EQ(IoErr(), ERROR_DEVICE_NOT_MOUNTED);
    // TearDown removes Work once more, so removing an assign that is already gone has to be
    // harmless.
    standin::removeAssign("Work");
    EXPECT_EQ(Lock("Work:Sub", SHARED_LOCK), 0u);
}

TEST_F(Names, ProgramDirectoryIsSetByTestsOrByTheProcess) {
    standin::setProgramDirectory(dir.path() + "/Sub");
    EXPECT_EQ(HostPath("progdir:File.TXT"), dir.path() + "/Sub/File.TXT");
    BPTR other = Lock("Work:Other", SHARED_LOCK);
    // SetProgramDir returns the lock it replaces. Putting that back brings the directory set at
    // the start into force again, and other is released only once it is out of use.
    BPTR previous = SetProgramDir(other);
    EXPECT_EQ(HostPath("PROGDIR:"), dir.path() + "/Other");
    EXPECT_EQ(SetProgramDir(previous), other);
    EXPECT_EQ(HostPath("PROGDIR:"), dir.path() + "/Sub");
    UnLock(other);
}

TEST(TemporaryDrawer, IsPrivateAndRemovedWhenTheProgramEnds) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    pid_t child = fork();
    if (child == 0) {
        std::string host = HostPath("T:");
        BPTR file = Open("T:quillmere.x", MODE_NEWFILE);
        Close(file);
        struct stat st;
        stat(host.c_str(), &st);
        std::string report = host + "\n" + std::to_string(st.st_mode & 0777) + "\n";
        [[maybe_unused]] auto n = write(fds[1], report.data(), report.size());
        // exit, not _exit: it runs the exit handlers and static destructors, on which a removal at
        // the program's end can rely.
        std::exit(0);
    }
    // While the parent holds a write end open the pipe never reports its end, and readToEnd would
    // wait until the deadline.
    close(fds[1]);
    std::string report;
    const sim::Deadline deadline = sim::testDeadline();
    EXPECT_TRUE(sim::readToEnd(fds[0], report, deadline));
    close(fds[0]);
    ASSERT_TRUE(sim::waitForChild(child, deadline, "the program"));
    std::string host = report.substr(0, report.find('\n'));
    ASSERT_FALSE(host.empty());
    // The mode is written in decimal on both sides, so 0700 is compared as 448: access for the
    // owner alone.
    EXPECT_EQ(report.substr(host.size() + 1), std::to_string(0700) + "\n");
    EXPECT_FALSE(std::filesystem::exists(host)) << host;
    EXPECT_NE(HostPath("T:"), host) << "each program has its own";
}

// T: is the process's own drawer: removed while the program runs, it is
// made again under a new name; where none can be made (nothing can be made
// in /proc, not even by root) T: names nothing, and no file meant for it
// lands anywhere else.
TEST(TemporaryDrawer, IsMadeAgainAndNeverStandsForAnotherDrawer) {
    const char* oldTemporary = std::getenv("TMPDIR");
    // Copied, because the setenv below may overwrite or free the text that getenv points to.
    const std::string saved = oldTemporary != nullptr ? oldTemporary : "";
    standin::setTemporaryDirectory("");
    const std::string first = HostPath("T:");
    ASSERT_TRUE(std::filesystem::is_directory(first)) << first;
    std::filesystem::remove_all(first);
    BPTR file = Open("T:quillmere.again", MODE_NEWFILE);
    EXPECT_NE(file, 0);
    Close(file);
    const std::string second = HostPath("T:");
    EXPECT_NE(second, first);
    EXPECT_TRUE(std::filesystem::exists(second + "/quillmere.again"));

    setenv("TMPDIR", "/proc", 1);
    standin::setTemporaryDirectory("");
    EXPECT_EQ(HostPath("T:"), "");
    EXPECT_EQ(HostPath("T:quillmere.nowhere"), "");
    EXPECT_EQ(Open("T:quillmere.nowhere", MODE_NEWFILE), 0);
    EXPECT_EQ(Lock("T:", ACCESS_READ), 0);
    // The two places a wrongly resolved T: could put the file: the host's root, if an empty path
    // came before /quillmere.nowhere, or the current directory, if the name was used as it stands.
    EXPECT_FALSE(std::filesystem::exists("/quillmere.nowhere"));
    EXPECT_FALSE(std::filesystem::exists("T:quillmere.nowhere"));

    if (saved.empty()) {
        unsetenv("TMPDIR");
    } else {
        setenv("TMPDIR", saved.c_str(), 1);
    }
    // The environment is put back first and T: is set up again after it, so that later tests in
    // this process do not find T: naming nothing.
    standin::setTemporaryDirectory("");
    EXPECT_FALSE(HostPath("T:").empty());
}

}  // namespace
