#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ChangesFixture.hpp"

namespace {

// A repository with a committed submodule "s" (its own repository "inner"
// beside it), as git's short status lists it in each state of its inside.
class SubmoduleRows : public ChangesFixture {
protected:
    void SetUp() override
    {
        ChangesFixture::SetUp();
        git.commitFiles({{"t1.txt", "t1\n"}}, "base");
        git.init("inner");
        git.use("inner");
        git.commitFiles({{"f.txt", "inner\n"}}, "inner base");
        git.use("repo");
        git.git({"-c", "protocol.file.allow=always", "submodule", "add", "-q", git.hostPath("inner"), "s"});
        git.commitAll("submodule");
        makeCurrent();
        showPanel();
    }

    std::string inSubmodule(const std::vector<std::string>& arguments) const
    {
        std::vector<std::string> line{"-C", "s"};
        line.insert(line.end(), arguments.begin(), arguments.end());
        return git.git(line);
    }

    // The rows that name the path.
    std::vector<std::vector<std::string>> rowsOf(const std::string& path) const
    {
        std::vector<std::vector<std::string>> found;
        for (const auto& row : shownRows()) {
            if (row.size() == 2 && row[1] == path && !row[0].empty()) {
                found.push_back(row);
            }
        }
        return found;
    }
};

// Whatever git says of its inside (" m", " ?", " M"), the submodule's row
// is a change in the working tree, listed as a modified file's is. Discard
// restores its entry from HEAD as git does, deletes nothing and leaves its
// inside as it is, and says so.
TEST_F(SubmoduleRows, EveryStateOfTheInsideIsAModifiedRowThatDiscardLeavesInside)
{
    git.write("t1.txt", "changed\n");
    refresh();
    const auto modified = rowsOf("t1.txt");
    ASSERT_EQ(modified.size(), 1u);
    git.git({"checkout", "--", "t1.txt"});

    struct Case {
        const char* name;
        std::string letters;
        std::function<void()> make;
    };
    const std::vector<Case> cases{
        {"edited file inside", " m", [&] { git.write("s/f.txt", "edited\n"); }},
        {"untracked file inside", " ?", [&] { git.write("s/new.txt", "new\n"); }},
        {"new commit inside",
         " M",
         [&] {
             git.write("s/f.txt", "committed\n");
             inSubmodule({"commit", "-q", "-a", "-m", "inner change"});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.make();
        ASSERT_EQ(git.git({"status", "--short"}), c.letters + " s\n");
        const std::string inside = inSubmodule({"status", "--porcelain"}) + inSubmodule({"rev-parse", "HEAD"});
        refresh();
        const auto rows = rowsOf("s");
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows[0][0], modified[0][0]);

        events.clear();
        GitEvents::instance().clear();
        driver.answerPopup(Components::ActionButton::DiscardAll);
        driver.answerRequester(1);
        ASSERT_TRUE(driver.click(bar().action().object()));
        EXPECT_EQ(commands(), std::vector<std::string>{"git checkout HEAD -- s"});
        EXPECT_EQ(events.details(EventId::LogInfo),
                  std::vector<std::string>{"Left as it is inside (a submodule, which git does not discard into): s"});
        EXPECT_TRUE(events.details(EventId::LogError).empty());
        EXPECT_EQ(inSubmodule({"status", "--porcelain"}) + inSubmodule({"rev-parse", "HEAD"}), inside);
        EXPECT_EQ(git.git({"status", "--short"}), c.letters + " s\n");

        inSubmodule({"reset", "-q", "--hard", git.git({"ls-tree", "--object-only", "HEAD", "s"}).substr(0, 40)});
        inSubmodule({"clean", "-fdq"});
        ASSERT_EQ(git.git({"status", "--short"}), "");
    }
}

}  // namespace
