/*
 * Checks how the diff view shows paths whose kind changes, using a repository built through git
 * commands. Each test commits a base, makes the change, then makes the repository current and
 * shows the view. After that it loops over the line and word accuracy modes, selects the changed
 * path and reads back the message, the mode menu and the lists. The expected raw text comes from
 * git itself, while the list checks look only at how a row ends.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "Components/Content/ContentModes.hpp"
#include "Components/Content/ContentView.hpp"
#include "Core/Text.hpp"
#include "DiffFixture.hpp"

namespace {

using Git::FileStatus;

class KindChangeDiff : public DiffFixture {
protected:
    // ASSERT_TRUE in a void helper leaves only the helper, so a failed choice is reported but the
    // calling test goes on.
    void chooseMode(LONG mode) { ASSERT_TRUE(driver.chooseCycle(view->getModeMenu().object(), mode)); }

    std::vector<std::string> rowsOf(const MUI::List& list) const
    {
        // A separator goes in only once the line holds text, so empty leading cells vanish: the
        // cells "", "3", "+x" become "3 | +x".
        std::vector<std::string> texts;
        for (const auto& row : inspector.rows(list.object())) {
            std::string line;
            for (const auto& cell : row) {
                line += (line.empty() ? "" : " | ") + sim::Inspector::plainText(cell);
            }
            texts.push_back(line);
        }
        return texts;
    }

    static bool anyEndsWith(const std::vector<std::string>& rows, const std::string& end)
    {
        for (const auto& row : rows) {
            // The size test must come first, since the unsigned subtraction would wrap for a row
            // shorter than the end.
            if (row.size() >= end.size() && row.compare(row.size() - end.size(), end.size(), end) == 0) {
                return true;
            }
        }
        return false;
    }
};

// git writes two sections for a path whose kind changed: an empty file's
// deletion (a header alone) and the link's addition. Both rows of it show
// git's diff in line and word form, raw, unified and split.
TEST_F(KindChangeDiff, AnEmptyFileReplacedByALinkShowsBothSections)
{
    git.commitFiles({{"e", ""}, {"t.txt", "t\n"}}, "base");
    // The file has to go first because create_symlink fails on an existing path. Git stores a
    // link's target as its content, which is why the added line is "+t.txt".
    std::filesystem::remove(git.repoPath("e"));
    std::filesystem::create_symlink("t.txt", git.repoPath("e"));
    makeCurrent();
    showView();
    // The unstaged pass must come first: the staged pass runs git add, which nothing here undoes.
    for (const bool staged : {false, true}) {
        if (staged) {
            git.git({"add", "--", "e"});
        }
        const std::vector<std::string> stagedOption = staged ? std::vector<std::string>{"--staged"}
                                                             : std::vector<std::string>{};
        for (const bool words : {false, true}) {
            SCOPED_TRACE(std::string(staged ? "staged" : "unstaged") + (words ? ", words" : ", lines"));
            SettingsManagerCore::instance().accuracyMode = words ? "word" : "line";
            selectChanged("e", staged, FileStatus::TypeChanged);
            // With words and staged both on, the command is "diff HEAD --word-diff=porcelain
            // --word-diff-regex=. --staged -- e". The regex "." makes each character a word.
            std::vector<std::string> arguments{"diff", "HEAD"};
            if (words) {
                arguments.insert(arguments.end(), {"--word-diff=porcelain", "--word-diff-regex=."});
            }
            arguments.insert(arguments.end(), stagedOption.begin(), stagedOption.end());
            arguments.insert(arguments.end(), {"--", "e"});
            const std::string gitText = git.git(arguments);
            // These two assertions hold the premise of the test: without both sections in git's
            // own text, the raw comparison below would prove nothing about them.
            ASSERT_NE(gitText.find("deleted file mode 100644\n"), std::string::npos) << gitText;
            ASSERT_NE(gitText.find("new file mode 120000\n"), std::string::npos) << gitText;
            chooseMode(Components::ContentMode::Raw);
            EXPECT_NE(message(), Text::Errors[0]);
            EXPECT_TRUE(modeMenuEnabled());
            EXPECT_EQ(floatText(single()), gitText);
            chooseMode(Components::ContentMode::Unified);
            EXPECT_TRUE(anyEndsWith(rowsOf(single().getUnifiedList()), "+t.txt"));
            chooseMode(Components::ContentMode::Split);
            EXPECT_TRUE(anyEndsWith(rowsOf(content().getRight().getSplitList()), "+t.txt"));
        }
    }
}

// The staged deletion of an empty file "f" with new files under "f/": the
// row "f" shows its own section, a header alone, and the new file its own.
TEST_F(KindChangeDiff, AnEmptyFileDeletedForADrawerOfTheSameName)
{
    git.commitFiles({{"f", ""}, {"t.txt", "t\n"}}, "base");
    // git rm also deletes the file from the work tree, which frees the name "f" for the drawer
    // that "f/inner" needs.
    git.git({"rm", "-q", "f"});
    git.write("f/inner", "inner new\n");
    git.git({"add", "--", "f/inner"});
    makeCurrent();
    showView();
    for (const bool words : {false, true}) {
        SCOPED_TRACE(words ? "words" : "lines");
        SettingsManagerCore::instance().accuracyMode = words ? "word" : "line";
        selectChanged("f", true, FileStatus::Deleted);
        // A header alone has no lines to show, so a message stands in for the diff and the mode
        // menu is off.
        EXPECT_EQ(message(), Text::Messages[6]);
        EXPECT_FALSE(modeMenuEnabled());

        selectChanged("f/inner", true, FileStatus::Added);
        EXPECT_TRUE(modeMenuEnabled());
        chooseMode(Components::ContentMode::Unified);
        const auto unified = rowsOf(single().getUnifiedList());
        EXPECT_TRUE(anyEndsWith(unified, "inner new"));
        chooseMode(Components::ContentMode::Split);
        const auto right = rowsOf(content().getRight().getSplitList());
        EXPECT_TRUE(anyEndsWith(right, "inner new"));
    }
}

}  // namespace
