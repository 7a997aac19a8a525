#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include <dos/dos.h>
#include <dos/softlinkinpath.h>
#include <proto/dos.h>

#include "support/TemporaryDirectory.hpp"

namespace {

// A repository's drawer whose drawers "Sub" and "d" became links (to its
// own "sub" and to a drawer outside it), as after a list was read.
class SoftLinkInPathWalk : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir.write("repo/sub/n.txt", "tracked\n");
        dir.write("repo/a/b/c.txt", "deep\n");
        dir.write("outside/x.txt", "outside\n");
        std::filesystem::create_symlink("sub", dir.file("repo/Sub"));
        std::filesystem::create_symlink(dir.file("outside"), dir.file("repo/a/d"));
        std::filesystem::create_symlink("sub/n.txt", dir.file("repo/to-n"));
        std::filesystem::create_symlink(dir.file("gone"), dir.file("repo/dangling"));
    }

    struct Found {
        LONG result;
        LONG error;
        std::string link;
    };
    Found walk(const std::string& drawer, const std::string& path, LONG size = 64) const
    {
        std::vector<char> link(static_cast<std::size_t>(size) + 1, 'x');
        const LONG result = SoftLinkInPath(drawer.c_str(), path.c_str(), link.data(), size);
        return {result, IoErr(), std::string(link.data())};
    }

    TemporaryDirectory dir;
};

TEST_F(SoftLinkInPathWalk, FindsTheFirstLinkAmongTheDrawerParts)
{
    struct Case {
        std::string path;
        std::string link;  // empty: the path may be used
    };
    const std::vector<Case> cases{
        {"sub/n.txt", ""},
        {"a/b/c.txt", ""},
        {"Sub/n.txt", "Sub"},
        {"a/d/x.txt", "a/d"},
        {"a/d/", "a/d"},
        {"Sub/", "Sub"},
        {"dangling/x", "dangling"},
        // The file itself may be a link: it is the repository's own entry.
        {"to-n", ""},
        {"Sub", ""},
        {"dangling", ""},
        // Nothing lies beyond a part that does not exist.
        {"gone/x.txt", ""},
        {"sub/n.txt/x", ""},
        {"colon:name.txt", ""},
        // Names that only look like "." or "..", and a drawer's own "/".
        {".x", ""},
        {"..x", ""},
        {"...", ""},
        {"sub/.x", ""},
        {"sub/..x", ""},
        {"sub/x.", ""},
        {"sub/", ""},
        {"..x/", ""},
        {".x/n.txt", ""},
    };
    const std::string drawer = dir.platformPath() + "/repo";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const Found found = walk(drawer, c.path);
        EXPECT_EQ(found.result != 0, c.link.empty());
        EXPECT_EQ(found.link, c.link);
        EXPECT_EQ(found.error, c.link.empty() ? 0 : ERROR_IS_SOFT_LINK);
    }
    // The drawer itself may be reached through a link.
    std::filesystem::create_symlink(dir.file("repo"), dir.file("via"));
    EXPECT_EQ(walk(dir.platformPath() + "/via/", "Sub/n.txt").link, "Sub");
    EXPECT_NE(walk(dir.platformPath() + "/via/", "sub/n.txt").result, 0);
}

TEST_F(SoftLinkInPathWalk, RefusesPathsThatMayLeaveTheDrawerOrCannotBeLookedAt)
{
    const std::string drawer = dir.platformPath() + "/repo";
    // "." and ".." anywhere, the last name too; an empty name inside the
    // path. Also where the walk would stop early, at a part that does not
    // exist or at a link.
    for (const std::string path : {"/sub/n.txt", "sub//n.txt", "../outside/x.txt", "./sub/n.txt", "sub/../Sub/x", "..",
                                   ".", "sub/..", "sub/.", "a/b/..", "sub/../", "a/../b", "gone/../../x",
                                   "gone/x/..", "Sub/..", "Sub/../sub/n.txt", "//", "/"}) {
        SCOPED_TRACE(path);
        const Found found = walk(drawer, path);
        EXPECT_EQ(found.result, 0);
        EXPECT_EQ(found.error, ERROR_INVALID_COMPONENT_NAME);
        EXPECT_EQ(found.link, "");
    }

    // A link's path is cut to the room given.
    const Found cut = walk(drawer, "a/d/x.txt", 2);
    EXPECT_EQ(cut.result, 0);
    EXPECT_EQ(cut.error, ERROR_IS_SOFT_LINK);
    EXPECT_EQ(cut.link, "a");

    if (::geteuid() != 0) {
        // A drawer that cannot be searched: the part cannot be looked at.
        ASSERT_EQ(::chmod(dir.file("repo/a").c_str(), 0), 0);
        const Found closed = walk(drawer, "a/b/c.txt");
        ::chmod(dir.file("repo/a").c_str(), 0755);
        EXPECT_EQ(closed.result, 0);
        EXPECT_NE(closed.error, 0);
        EXPECT_NE(closed.error, ERROR_IS_SOFT_LINK);
    }
}

}  // namespace
