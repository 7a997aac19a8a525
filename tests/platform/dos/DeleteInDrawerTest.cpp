/*
 * Runs DeleteInDrawer over a real directory tree and checks, for each path, its result, the IoErr
 * code and what is left on disk. The fixture builds the tree, and one table of cases then works
 * through it in order, so what an earlier case deleted is already missing for the later ones.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <dos/deleteindrawer.h>
#include <dos/dos.h>
#include <proto/dos.h>

#include "support/TemporaryDirectory.hpp"

namespace {

namespace fs = std::filesystem;

// A repository's drawer with files, drawers and links, and a drawer outside
// it that its links lead to.
class DeleteInDrawerWalk : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir.write("repo/f.txt", "f\n");
        dir.write("repo/a/b/c.txt", "deep\n");
        dir.makeDirectory("repo/empty");
        dir.write("repo/full/x", "x\n");
        dir.write("outside/x.txt", "outside\n");
        dir.makeDirectory("outside/e");
        fs::create_symlink(dir.file("outside"), dir.file("repo/d"));
        fs::create_symlink(dir.file("outside/x.txt"), dir.file("repo/to-x"));
    }

    LONG remove(const std::string& path, LONG& error) const
    {
        const std::string drawer = dir.platformPath() + "/repo";
        const LONG result = DeleteInDrawer(drawer.c_str(), path.c_str());
        // Read straight after the call, before another DOS call can replace it. A deletion that
        // worked is expected to leave 0.
        error = IoErr();
        return result;
    }

    TemporaryDirectory dir;
};

TEST_F(DeleteInDrawerWalk, DeletesTheLastNameAndNeverGoesThroughALink)
{
    struct Case {
        std::string path;
        LONG error;        // 0: deleted
        std::string gone;  // what is gone then, from the drawer's parent
    };
    // The order matters: "a/b/" can go only because "a/b/c.txt" went before it, and "d" is deleted
    // after the three cases that try to pass through it.
    const std::vector<Case> cases{
        {"f.txt", 0, "repo/f.txt"},
        {"a/b/c.txt", 0, "repo/a/b/c.txt"},
        {"empty", 0, "repo/empty"},
        {"a/b/", 0, "repo/a/b"},
        {"full", ERROR_DIRECTORY_NOT_EMPTY, ""},
        {"full/", ERROR_DIRECTORY_NOT_EMPTY, ""},
        // A link at a drawer part is never gone through.
        {"d/x.txt", ERROR_IS_SOFT_LINK, ""},
        {"d/e", ERROR_IS_SOFT_LINK, ""},
        {"d/e/", ERROR_IS_SOFT_LINK, ""},
        // A link as the last name goes itself, its file stays.
        {"to-x", 0, "repo/to-x"},
        {"d", 0, "repo/d"},
        {"gone.txt", ERROR_OBJECT_NOT_FOUND, ""},
        {"gone/x", ERROR_OBJECT_NOT_FOUND, ""},
        {"../outside/x.txt", ERROR_INVALID_COMPONENT_NAME, ""},
        {"a/../f", ERROR_INVALID_COMPONENT_NAME, ""},
        {"a//b", ERROR_INVALID_COMPONENT_NAME, ""},
        {".", ERROR_INVALID_COMPONENT_NAME, ""},
        {"", ERROR_INVALID_COMPONENT_NAME, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        LONG error = -1;
        EXPECT_EQ(remove(c.path, error) != 0, c.error == 0);
        EXPECT_EQ(error, c.error);
        if (!c.gone.empty()) {
            // symlink_status looks at the name itself, so a link counts as present whatever it
            // leads to.
            EXPECT_FALSE(fs::exists(fs::symlink_status(dir.file(c.gone))));
        }
    }
    // Both links into this drawer have been deleted by now, and their targets must have survived
    // that.
    EXPECT_EQ(dir.read("outside/x.txt"), "outside\n");
    EXPECT_TRUE(fs::is_directory(dir.file("outside/e")));
    EXPECT_EQ(dir.read("repo/full/x"), "x\n");
}

}  // namespace
