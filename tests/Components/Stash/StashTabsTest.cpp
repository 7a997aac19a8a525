/*
 * Checks how one file's part is cut out of a stash's patch, first on a fixed text and then through
 * the stash view on real git. The view is called directly with a stash name and its message,
 * without the list. It reads the stash mode from the shared settings and brings either the whole
 * patch or the list of files to the front. Choosing a file then shows its difference to the
 * working tree or, for a file that was untracked, its own section of the patch. Settings therefore
 * have to be in place before the call that reads them.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include <standin/clipboard.h>

#include "Git/Parsers/PatchSection.hpp"
#include "Components/Stash/View.hpp"
#include "Core/SettingsManagerCore.hpp"
#include "StashWorld.hpp"

namespace {

using Components::ComposedContentView;
using Components::ContentView;
using Git::Parsers::patchSection;

// ---- the file's own section of a stash's patch ------------------------------

const std::string Patch =
    "diff --git a/a b/z.txt b/a b/z.txt\n+spaced\n"
    "diff --git a/a.cpp b/a.cpp\n+cpp\n"
    "diff --git a/a.c b/a.c\n+c\n"
    "diff --git \"a/q\\\"t.txt\" \"b/q\\\"t.txt\"\n+quoted\n"
    "diff --git a/old name b/new name\nsimilarity index 90%\nrename from old name\nrename to new name\n+renamed\n"
    "diff --git a/x b/y b/x b/y b/x\nrename from x b/y\nrename to y b/x\n"
    "diff --git a/z.txt b/z.txt\n+z\n"
    "diff --git a/last.txt b/last.txt\n+last";

// A section runs from its header line up to the next header or to the end of the text, as with
// last.txt, which has no closing line break. The path must match a whole name, so the patch is
// full of names that are parts of others.
TEST(PatchSection, FindsTheFilesOwnSection)
{
    // The order within the patch sets the traps. The header of "a b/z.txt" also ends in " b/z.txt"
    // and stands before the real z.txt, and a.cpp stands before a.c, so a search by ending or by
    // beginning would find the wrong section first. A name with a quotation mark is asked for
    // plainly although git writes it quoted and escaped.
    const std::vector<std::pair<std::string, std::string>> cases{
        {"a b/z.txt", "diff --git a/a b/z.txt b/a b/z.txt\n+spaced\n"},
        {"z.txt", "diff --git a/z.txt b/z.txt\n+z\n"},
        {"a.c", "diff --git a/a.c b/a.c\n+c\n"},
        {"a.cpp", "diff --git a/a.cpp b/a.cpp\n+cpp\n"},
        {"q\"t.txt", "diff --git \"a/q\\\"t.txt\" \"b/q\\\"t.txt\"\n+quoted\n"},
        {"new name",
         "diff --git a/old name b/new name\nsimilarity index 90%\nrename from old name\nrename to new name\n+renamed\n"},
        // A rename's header line cannot be split at a blank; its "rename to"
        // line names it.
        {"y b/x", "diff --git a/x b/y b/x b/y b/x\nrename from x b/y\nrename to y b/x\n"},
        {"last.txt", "diff --git a/last.txt b/last.txt\n+last"},
    };
    for (const auto& [path, section] : cases) {
        SCOPED_TRACE(path);
        const auto found = patchSection(Patch, path);
        ASSERT_TRUE(found.has_value());
        EXPECT_EQ(*found, section);
    }
    // Names that only end or begin a header, and a rename's old name.
    for (const char* path : {"a", "b/z.txt", "old name", "name", "x", "x b/y", "b/x"}) {
        EXPECT_FALSE(patchSection(Patch, path).has_value()) << path;
    }
    // The leading plus makes this a line of a file's content that merely looks like a header; a
    // header has to begin its line.
    EXPECT_FALSE(patchSection("+diff --git a/x b/x\n", "x").has_value());
}

// ---- the tabs against real git ----------------------------------------------

class StashTabs : public StashWorld {
protected:
    void showView() { show({view.object()}); }
    // Page 0 is the patch tab, page 1 the difference tab.
    LONG page() const { return static_cast<LONG>(inspector.get(view.object(), MUIA_Group_ActivePage)); }

    // What a content view shows: its message, or its unified rows' text.
    std::string shown(const ComposedContentView& content) const
    {
        const ContentView& single = content.getSingle();
        // On the message page there are no rows worth reading, so the label is returned; this lets
        // a test compare "No stash selected." and a diff's text by the same call.
        if (single.root().getActivePage() == ContentView::MessagePage) {
            return single.getLabel().getLabel();
        }
        std::string text;
        for (const auto& row : inspector.rows(single.getUnifiedList().object())) {
            for (const auto& column : row) {
                // Strips the formatting and puts a blank after each column, so the result is meant
                // for searching and not for comparing whole lines.
                text += sim::Inspector::plainText(column) + " ";
            }
            text += "\n";
        }
        return text;
    }
    bool modeMenuEnabled(const Components::ContentViewModeMenu& menu) const { return inspector.enabled(menu.object()); }
    std::vector<std::string> files() const
    {
        std::vector<std::string> names;
        for (const auto& row : inspector.rows(view.getDiffTab().getFileList().object())) {
            names.push_back(row.at(0));
        }
        return names;
    }
    // A failed ASSERT in here leaves this helper but not the test that called it, so the checks
    // after a failed choose() still run and may report more errors.
    void choose(const std::string& file)
    {
        const auto names = files();
        const auto at = std::find(names.begin(), names.end(), file);
        ASSERT_NE(at, names.end()) << file;
        // The distance from the beginning is the row number: the third name gives 2.
        ASSERT_TRUE(driver.select(view.getDiffTab().getFileList().object(), static_cast<LONG>(at - names.begin())));
    }
    const ComposedContentView& diffContent() const { return view.getDiffTab().getContentView(); }

    Components::Stash::View view;
};

TEST_F(StashTabs, TheModeReadAtEachSelectionPicksTheTab)
{
    useRepo();
    makeStash("a2\n", "one");
    showView();
    // "patch" leads to page 0 and the other values, the empty and the unknown one included, to
    // page 1. It comes again at the end to show that the mode is read afresh at each call and that
    // the view can go back.
    const std::vector<std::pair<std::string, LONG>> cases{
        {"patch", 0}, {"diffVsCurrent", 1}, {"", 1}, {"other", 1}, {"patch", 0}};
    for (const auto& [mode, expected] : cases) {
        SCOPED_TRACE(mode);
        SettingsManagerCore::instance().stashMode = mode;
        view.show("stash@{0}", "On main: one");
        EXPECT_EQ(page(), expected);
    }
}

TEST_F(StashTabs, PatchTabShowsTheWholePatchAndClears)
{
    useRepo();
    // One tracked change and one untracked file. Git keeps untracked files apart from the tracked
    // changes inside a stash and takes them in because of -u, so both texts must be found to prove
    // the patch whole.
    git.write("a.txt", "a-changed\n");
    git.write("untracked.txt", "fresh\n");
    git.git({"stash", "push", "-q", "-u", "-m", "both"});
    showView();
    const auto& tab = view.getPatchTab();
    // Before a stash is shown there is nothing to act on, so menu and button start disabled;
    // clear() has to bring back this same state.
    EXPECT_FALSE(modeMenuEnabled(tab.getModeMenu()));
    EXPECT_FALSE(inspector.enabled(tab.getActionButton().object()));

    view.show("stash@{0}", "On main: both");
    EXPECT_EQ(tab.getMessageText().getContents(), "On main: both");
    EXPECT_TRUE(inspector.enabled(tab.getMessageText().object()));
    EXPECT_TRUE(modeMenuEnabled(tab.getModeMenu()));
    EXPECT_TRUE(inspector.enabled(tab.getActionButton().object()));
    const std::string text = shown(tab.getContentView());
    EXPECT_NE(text.find("a-changed"), std::string::npos) << text;
    EXPECT_NE(text.find("fresh"), std::string::npos) << text;

    view.clear();
    EXPECT_EQ(tab.getMessageText().getContents(), "");
    EXPECT_FALSE(modeMenuEnabled(tab.getModeMenu()));
    EXPECT_FALSE(inspector.enabled(tab.getActionButton().object()));
    EXPECT_EQ(shown(tab.getContentView()), "No stash selected.");
}

// Starts each test with the difference tab in front and a stash of nine files listed in it, but
// with no file chosen yet.
class DifferenceTab : public StashTabs {
protected:
    // One stash of every kind of file the tab has to show.
    void SetUp() override
    {
        // Has to come before view.show() below, which reads the mode to pick the tab.
        SettingsManagerCore::instance().stashMode = StashMode::DiffVsCurrent;
        useRepo();
        // Files committed here are tracked, so their later changes are differences to a known
        // version. The files a.c, a.cpp, bin.dat and empty.txt are not committed and reach the
        // stash through -u. dir/keep.txt is there so that the directory exists when git mv moves a
        // file into it.
        git.commitFiles({{longName, "l\n"}, {"renme", "r\n"}, {"dir/keep.txt", "k\n"}, {"q\"t.txt", "q\n"}, {"b c.txt", "b\n"}}, "second");
        // Six lines leave unchanged lines on both sides of the fourth, which changes below; the
        // test for lines of context depends on that.
        git.write("a.txt", "a1\na2\na3\na4\na5\na6\n");
        git.git({"add", "a.txt"});
        git.commitAll("six lines");
        git.write("a.txt", "a1\na2\na3\nA4\na5\na6\n");
        git.write(longName, "l2\n");
        git.git({"mv", "renme", "dir/renamed"});
        git.write("q\"t.txt", "q2\n");
        git.write("b c.txt", "b2\n");
        git.write("a.c", "short\n");
        git.write("a.cpp", "longer\n");
        // The length is given because the text begins with a zero byte, where a plain literal
        // would end. That zero byte makes git treat the file as binary.
        git.write("bin.dat", std::string("\0\1\2", 3));
        git.write("empty.txt", "");
        git.git({"stash", "push", "-q", "-u", "-m", "all kinds"});
        showView();
        view.show("stash@{0}", "On main: all kinds");
    }

    // 90 + 1 + 70 + 4 = 165 characters. The list must hold the path in full, as choose() looks for
    // the exact name.
    const std::string longName = std::string(90, 'd') + "/" + std::string(70, 'f') + ".txt";
};

TEST_F(DifferenceTab, ListsEveryFileByARealPath)
{
    const auto names = files();
    for (const std::string& name : {std::string("a.txt"), longName, std::string("dir/renamed"), std::string("q\"t.txt"),
                                    std::string("b c.txt"), std::string("a.c"), std::string("a.cpp"),
                                    std::string("bin.dat"), std::string("empty.txt")}) {
        EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name;
    }
    // Together with the search above this makes the list exact. The renamed file counts once,
    // under its new name; a row for "renme" as well would make ten.
    EXPECT_EQ(names.size(), 9u);
    EXPECT_EQ(view.getDiffTab().getMessageText().getContents(), "On main: all kinds");
    EXPECT_TRUE(inspector.enabled(view.getDiffTab().getActionButton().object()));
}

TEST_F(DifferenceTab, ChosenFileShowsItsDifferenceOrItsOwnSection)
{
    struct Case {
        std::string file;
        std::string shows;
        // Text that would betray another file's section; left empty where there is nothing to rule
        // out.
        std::string notShown;
        // False where a message stands in place of a diff, since there is then no content whose
        // display mode could change.
        bool menuEnabled;
    };
    // The push put the working tree back to the last commit, so a.txt holds "a4" there and the
    // stash's "A4" shows up as a difference. a.c and a.cpp each rule out the other's text, because
    // one name begins the other.
    const std::vector<Case> cases{
        // Against the working tree: git's diff of the stash's version.
        {"a.txt", "A4", "", true},
        {longName, "l2", "", true},
        // Untracked in the stash: its own section of the patch.
        {"a.c", "short", "longer", true},
        {"a.cpp", "longer", "short", true},
        {"q\"t.txt", "q2", "", true},
        {"bin.dat", "The file is binary.", "", false},
        {"empty.txt", "The file is empty.", "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        choose(c.file);
        EXPECT_EQ(view.getDiffTab().getFileNameText().getContents(), c.file);
        const std::string text = shown(diffContent());
        EXPECT_NE(text.find(c.shows), std::string::npos) << text;
        // Searching for an empty string succeeds at position 0, so the check would fail for each
        // case that leaves this field empty.
        if (!c.notShown.empty()) {
            EXPECT_EQ(text.find(c.notShown), std::string::npos) << text;
        }
        EXPECT_EQ(modeMenuEnabled(view.getDiffTab().getModeMenu()), c.menuEnabled);
    }

    // An answer that is no diff at all.
    MUI::Text(view.getDiffTab().getFileNameText()).Clear();
    // The view hands out the tab as const, so the cast is needed to give showDiff() an answer by
    // hand. Text without any diff structure must end in the error message with the mode menu
    // disabled.
    const_cast<Components::Stash::DiffVsCurrentTab&>(view.getDiffTab())
        .showDiff(Git::Diff("x", Content("not a diff\n", false), false));
    EXPECT_EQ(shown(diffContent()), "Undefined Error!");
    EXPECT_FALSE(modeMenuEnabled(view.getDiffTab().getModeMenu()));
}

// "a b/z.txt" changed and "z.txt" untracked, both in the stash: each name
// shows its own change.
TEST_F(StashTabs, AFileWhoseNameEndsAnotherHeaderShowsItsOwnSection)
{
    SettingsManagerCore::instance().stashMode = StashMode::DiffVsCurrent;
    useRepo();
    // The committed file is shown by a diff against the working tree. z.txt stays untracked and is
    // looked up in the patch, where the header of "a b/z.txt" ends in the same " b/z.txt".
    git.commitFiles({{"a b/z.txt", "spaced\n"}}, "second");
    git.write("a b/z.txt", "spaced changed\n");
    git.write("z.txt", "plain untracked\n");
    git.git({"stash", "push", "-q", "-u", "-m", "both"});
    showView();
    view.show("stash@{0}", "On main: both");

    choose("z.txt");
    std::string text = shown(diffContent());
    EXPECT_NE(text.find("plain untracked"), std::string::npos) << text;
    EXPECT_EQ(text.find("spaced"), std::string::npos) << text;

    choose("a b/z.txt");
    text = shown(diffContent());
    EXPECT_NE(text.find("spaced changed"), std::string::npos) << text;
    EXPECT_EQ(text.find("plain untracked"), std::string::npos) << text;
}

TEST_F(DifferenceTab, WordModeAndContextFollowTheSettings)
{
    // Both settings change after the stash is already shown, so they take effect only if they are
    // read when a file is chosen.
    SettingsManagerCore::instance().accuracyMode = DiffAccuracyMode::Word;
    SettingsManagerCore::instance().linesOfContext = 1;
    // Drops the commands run by the set-up, so that front() below is the first one caused by
    // choosing the file.
    GitEvents::instance().clear();
    choose("a.txt");
    ASSERT_FALSE(commandLines().empty());
    const std::string line = commandLines().front();
    EXPECT_NE(line.find("stash@{0}"), std::string::npos) << line;
    EXPECT_NE(line.find("--word-diff=porcelain"), std::string::npos) << line;
    EXPECT_NE(line.find("--unified=1"), std::string::npos) << line;
    EXPECT_TRUE(diffContent().getMode() == 3);
    EXPECT_NE(shown(diffContent()).find("A4"), std::string::npos);
    // One line of context: a1 is not shown (a2 stands in the hunk header).
    EXPECT_EQ(shown(diffContent()).find("a1"), std::string::npos) << shown(diffContent());
}

TEST_F(DifferenceTab, ClearEmptiesEverything)
{
    // A file is chosen first so that the content view has a diff to lose; otherwise the last
    // checks would pass on the starting state.
    choose("a.txt");
    view.clear();
    EXPECT_TRUE(files().empty());
    EXPECT_EQ(view.getDiffTab().getMessageText().getContents(), "");
    EXPECT_FALSE(inspector.enabled(view.getDiffTab().getActionButton().object()));
    EXPECT_FALSE(modeMenuEnabled(view.getDiffTab().getModeMenu()));
    EXPECT_EQ(shown(diffContent()), "No stash selected.");
}

TEST_F(DifferenceTab, CopyStashMessage)
{
    // Sets the clipboard back so that the count of clips at the end covers this test alone.
    standin::clipboard::reset();
    const Object* button = view.getDiffTab().getActionButton().object();
    driver.answerPopup(std::string("Copy Stash Message"));
    ASSERT_TRUE(driver.click(const_cast<Object*>(button)));
    const auto& items = inspector.popups().back().items;
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[2].title, "Create Patch...");
    EXPECT_FALSE(items[2].enabled);
    // "On main: all kinds" is 18 bytes: one CHRS chunk, no padding.
    const std::string message = "On main: all kinds";
    // An IFF text clip with sizes as four bytes, highest first. The outer size is 30: 4 for
    // "FTXT", 8 for the name and size of the CHRS chunk, and 18 for the message. A message of odd
    // length would need a padding byte after it.
    std::vector<UBYTE> expected{'F', 'O', 'R', 'M', 0, 0, 0, 30, 'F', 'T', 'X', 'T', 'C', 'H', 'R', 'S', 0, 0, 0, 18};
    expected.insert(expected.end(), message.begin(), message.end());
    EXPECT_EQ(standin::clipboard::clip(), expected);

    // An empty message leaves the clipboard as it was.
    view.show("stash@{0}", "");
    driver.answerPopup(std::string("Copy Stash Message"));
    ASSERT_TRUE(driver.click(const_cast<Object*>(button)));
    EXPECT_EQ(standin::clipboard::clip(), expected);
    // One clip in all: the second click wrote nothing, not even the old text once more.
    EXPECT_EQ(standin::clipboard::clipCount(), 1u);
}

}  // namespace
