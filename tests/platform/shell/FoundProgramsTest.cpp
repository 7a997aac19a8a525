#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

#include "dos/shell/FoundPrograms.h"
#include "dos/shell/HostProcess.h"

namespace {

namespace fs = std::filesystem;

// A lookup along a made-up PATH that counts its calls: "dir/name" for the
// first directory whose programs hold the name.
struct FakeHost {
    std::map<std::string, std::string> files;  // full path -> ""
    int lookups = 0;

    standin::shell::FoundPrograms cache{
        [this](const std::string& name, const std::string& path) {
            ++lookups;
            std::size_t begin = 0;
            while (begin <= path.size()) {
                const std::size_t end = std::min(path.find(':', begin), path.size());
                const std::string file = path.substr(begin, end - begin) + "/" + name;
                if (files.count(file) != 0) {
                    return file;
                }
                begin = end + 1;
            }
            return std::string();
        },
        [this](const std::string& file) { return files.count(file) != 0; }};
};

// A name is looked along PATH once while PATH stays and its file is there;
// a changed PATH, a file gone or a name not found looks again.
TEST(FoundPrograms, LooksAgainOnlyWhenPathOrFileChanged)
{
    FakeHost host;
    host.files = {{"/b/git", ""}, {"/c/git", ""}};
    EXPECT_EQ(host.cache.find("git", "/a:/b:/c"), "/b/git");
    EXPECT_EQ(host.cache.find("git", "/a:/b:/c"), "/b/git");
    EXPECT_EQ(host.lookups, 1);

    EXPECT_EQ(host.cache.find("git", "/c:/b"), "/c/git");
    EXPECT_EQ(host.lookups, 2);

    host.files.erase("/c/git");
    EXPECT_EQ(host.cache.find("git", "/c:/b"), "/b/git");
    EXPECT_EQ(host.lookups, 3);

    EXPECT_EQ(host.cache.find("gitk", "/c:/b"), "");
    EXPECT_EQ(host.cache.find("gitk", "/c:/b"), "");
    EXPECT_EQ(host.lookups, 5);
    host.files["/c/gitk"] = "";
    EXPECT_EQ(host.cache.find("gitk", "/c:/b"), "/c/gitk");
}

class FindProgramTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        root = fs::temp_directory_path() / ("found-programs-" + std::to_string(::getpid()));
        fs::create_directories(root / "first");
        fs::create_directories(root / "second");
        const char* path = std::getenv("PATH");
        savedPath = path != nullptr ? path : "";
    }
    void TearDown() override
    {
        ::setenv("PATH", savedPath.c_str(), 1);
        fs::remove_all(root);
    }
    fs::path program(const std::string& drawer, const std::string& name) const
    {
        const fs::path file = root / drawer / name;
        std::ofstream(file) << "#!/bin/sh\n";
        ::chmod(file.c_str(), 0755);
        return file;
    }

    fs::path root;
    std::string savedPath;
};

// Through the shell's own lookup: a program removed or shadowed by a
// changed PATH is never started from where it was found before.
TEST_F(FindProgramTest, FollowsThePathAndTheFiles)
{
    using standin::shell::findProgram;
    const fs::path first = program("first", "qfp-tool");
    const fs::path second = program("second", "qfp-tool");
    const std::string both = (root / "first").string() + ":" + (root / "second").string();
    ::setenv("PATH", both.c_str(), 1);
    EXPECT_EQ(findProgram("qfp-tool"), first.string());
    EXPECT_EQ(findProgram("qfp-tool"), first.string());

    fs::remove(first);
    EXPECT_EQ(findProgram("qfp-tool"), second.string());

    ::setenv("PATH", (root / "first").c_str(), 1);
    EXPECT_EQ(findProgram("qfp-tool"), "");
    program("first", "qfp-tool");
    EXPECT_EQ(findProgram("qfp-tool"), first.string());

    // A file that is not executable is no program.
    ::chmod(first.c_str(), 0644);
    EXPECT_EQ(findProgram("qfp-tool"), "");
}

}  // namespace
