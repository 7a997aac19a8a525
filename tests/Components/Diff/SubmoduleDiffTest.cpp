/*
 * Checks the diff view on a submodule row. The test builds a second repository, adds it to the
 * first as "s" and commits that, then changes the submodule in several ways. After each change the
 * raw view must equal git's own diff, or a message must show where that diff is empty.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Components/Content/ContentModes.hpp"
#include "Core/Text.hpp"
#include "DiffFixture.hpp"

namespace {

class SubmoduleDiff : public DiffFixture {};

// The row of a committed submodule "s" shows git's diff of it whatever
// changed inside; untracked files inside, of which git's diff says
// nothing, show as no content change rather than as an error.
TEST_F(SubmoduleDiff, ARowShowsGitsDiffOfItInEveryState)
{
    git.commitFiles({{"t.txt", "t\n"}}, "base");
    git.init("inner");
    git.use("inner");
    git.commitFiles({{"f.txt", "inner\n"}}, "inner base");
    git.use("repo");
    // Git blocks the file transport for submodule clones by default, so it is allowed for this one
    // command.
    git.git({"-c", "protocol.file.allow=always", "submodule", "add", "-q", git.hostPath("inner"), "s"});
    git.commitAll("submodule");
    // This is the commit id recorded for "s"; taking 40 characters drops the line end after it.
    const std::string recorded = git.git({"ls-tree", "--object-only", "HEAD", "s"}).substr(0, 40);
    makeCurrent();
    showView();

    struct Case {
        const char* name;
        std::function<void()> make;
        bool hunk;
    };
    const std::vector<Case> cases{
        {"edited file inside", [&] { git.write("s/f.txt", "edited\n"); }, true},
        {"untracked file inside", [&] { git.write("s/new.txt", "new\n"); }, false},
        {"new commit inside",
         [&] {
             git.write("s/f.txt", "committed\n");
             git.git({"-C", "s", "commit", "-q", "-a", "-m", "inner change"});
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.make();
        selectChanged("s", false, Git::FileStatus::Modified);
        if (c.hunk) {
            ASSERT_TRUE(driver.chooseCycle(view->getModeMenu().object(), Components::ContentMode::Raw));
            EXPECT_EQ(floatText(single()), git.git({"diff", "HEAD", "--", "s"}));
        } else {
            EXPECT_EQ(message(), Text::Messages[8]);
        }
        // Going back to the recorded commit undoes edits as well as the inner commit, but leaves
        // untracked files, which the clean removes. Without both steps a case would still see the
        // changes of the one before.
        git.git({"-C", "s", "reset", "-q", "--hard", recorded});
        git.git({"-C", "s", "clean", "-fdq"});
    }
}

}  // namespace
