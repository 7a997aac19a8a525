/*
 * Checks that a path joined to the current drawer as plain text still names the right host file.
 * The fixture assigns TestWork: to a temporary directory and makes a/b current, so the relative
 * cases depend on that drawer. The paths in the table are compared twice: as exact text, and as
 * the canonical host path that text leads to.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <proto/dos.h>
#include <standin/dos.h>

#include "AOS/Dos/AbsolutePath.hpp"
#include "AOS/Dos/HostPath.hpp"
#include "AOS/Dos/Library.hpp"
#include "support/TemporaryDirectory.hpp"

namespace {

// The current drawer is TestWork:a/b while a test runs.
class AbsolutePath : public testing::Test {
protected:
    void SetUp() override
    {
        standin::addAssign("TestWork", dir.path());
        dir.makeDirectory("a/b");
        previous = CurrentDir(Lock("TestWork:a/b", SHARED_LOCK));
    }
    void TearDown() override
    {
        // CurrentDir returns the lock it replaces, here the one SetUp took, so that lock is freed
        // after it has stopped being current.
        UnLock(CurrentDir(previous));
        standin::removeAssign("TestWork");
    }

    std::string drawer(const std::string& relative) const
    {
        return std::filesystem::weakly_canonical(dir.file(relative)).string();
    }

    TemporaryDirectory dir;
    BPTR previous = 0;
};

TEST_F(AbsolutePath, RelativeNamesJoinTheCurrentDrawerInVolumeForm)
{
    const std::string here = AOS::Dos::Library::GetCurrentDirName();
    ASSERT_FALSE(here.empty());
    ASSERT_EQ(here.find("TestWork:"), std::string::npos) << "volume form: " << here;

    struct Case {
        std::string path;
        std::string text;     // the absolute path's text
        std::string drawer;   // what it names, below the test's drawer
    };
    // In "/x" the slash goes up one drawer. Joined it reads here + "//x", which leads from a/b to
    // a/x.
    const std::vector<Case> cases{
        {"TestWork:x", "TestWork:x", "x"},
        {"", here + "/", "a/b"},
        {"c/d", here + "/c/d", "a/b/c/d"},
        {"/x", here + "//x", "a/x"},
        {"//x", here + "///x", "x"},
        {"x/", here + "/x/", "a/b/x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const std::string absolute = AOS::Dos::absolutePath(c.path);
        EXPECT_EQ(absolute, c.text);
        EXPECT_EQ(std::filesystem::weakly_canonical(AOS::Dos::hostPath(absolute)).string(), drawer(c.drawer));
    }
    // ":" alone names the current drawer's volume.
    const std::string rooted = AOS::Dos::absolutePath(":x");
    EXPECT_EQ(rooted, here.substr(0, here.find(':') + 1) + "x");
}

}  // namespace
