#include <gtest/gtest.h>

#include <string>

#include "ChangesFixture.hpp"

namespace {

class DiscardOwnPath : public ChangesFixture {
protected:
    // The index entries other than the path's.
    std::string indexWithout(const std::string& path) const
    {
        std::string kept;
        const std::string entries = git.git({"ls-files", "--stage"});
        std::size_t from = 0;
        while (from < entries.size()) {
            const std::size_t end = entries.find('\n', from);
            const std::string line = entries.substr(from, end - from + 1);
            if (line.substr(line.find('\t') + 1) != path + "\n") {
                kept += line;
            }
            from = end + 1;
        }
        return kept;
    }
};

// A tracked drawer "d" replaced by a file, all staged: the row "d" alone
// discarded unstages the new file and leaves the staged deletions of the
// drawer's files, and every other index entry, as they were.
TEST_F(DiscardOwnPath, DiscardingANewFileLeavesTheStagedDeletionsUnderItsName)
{
    git.commitFiles({{"d/f1", "one\n"}, {"d/f2", "two\n"}, {"t.txt", "t\n"}}, "base");
    git.git({"rm", "-q", "-r", "d"});
    git.write("d", "file now\n");
    git.write("t.txt", "t staged\n");
    git.git({"add", "-A"});
    ASSERT_EQ(status(), "A  d\nD  d/f1\nD  d/f2\nM  t.txt\n");
    const std::string others = indexWithout("d");
    makeCurrent();
    showPanel();
    refresh();

    LONG row = -1;
    const auto rows = shownRows();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].size() == 2 && rows[i][1] == "d" && !rows[i][0].empty()) {
            row = static_cast<LONG>(i);
        }
    }
    ASSERT_NE(row, -1) << testing::PrintToString(rows);
    ASSERT_TRUE(driver.mark(list(), {row}));
    driver.answerPopup(Components::ActionButton::Discard);
    driver.answerRequester(1);
    ASSERT_TRUE(driver.click(bar().action().object()));

    EXPECT_EQ(status(), "D  d/f1\nD  d/f2\nM  t.txt\n?? d\n");
    EXPECT_EQ(git.git({"ls-files", "--stage"}), others);
    EXPECT_EQ(git.read("d"), "file now\n");
}

}  // namespace
