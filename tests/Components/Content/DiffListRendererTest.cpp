#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Components/Content/ContentView.hpp"
#include "Components/Content/DiffTextRenderer.hpp"
#include "RendererFixture.hpp"
#include "support/GitFixture.hpp"

namespace {

using namespace DiffTextRenderer;
using Components::ContentView;
using Rows = std::vector<std::vector<std::string>>;

const std::string HunkPen = "\0332\033b\033u\033-";
const std::string HeaderPen = "\0338\033-";
const std::string HunkNumber = "\033V  ";
const std::string Marker = "\\ No newline at end of file";

// The lists of two content views stand in for the lists of the panes.
class ListRenderer : public RendererFixture {
protected:
    void SetUp() override { show({leftView.object(), rightView.object()}); }

    Rows rows(const MUI::List& list) const { return inspector.rows(list.object()); }
    Rows unified(const Content& content, bool hideHeader, bool wordDiff)
    {
        renderUnified(content, hideHeader, wordDiff, leftView.getUnifiedList());
        EXPECT_FALSE(leftView.getUnifiedList().getQuiet());
        return rows(leftView.getUnifiedList());
    }
    std::pair<Rows, Rows> split(const Content& content, bool hideHeader, bool wordDiff)
    {
        renderSplit(content, hideHeader, wordDiff, leftView.getSplitList(), rightView.getSplitList());
        EXPECT_FALSE(leftView.getSplitList().getQuiet());
        EXPECT_FALSE(rightView.getSplitList().getQuiet());
        return {rows(leftView.getSplitList()), rows(rightView.getSplitList())};
    }

    std::string r(const std::string& number) const { return "\033r" + number; }
    std::string removedNumber(const std::string& n) const { return "\033r" + removed + "\033-" + n; }
    std::string addedNumber(const std::string& n) const { return "\033r" + added + "\033-" + n; }

    ContentView leftView{"", "", false, Git::FileStatus::None};
    ContentView rightView{"", "", false, Git::FileStatus::None};
};

std::string gitMarkers(GitFixture& git)
{
    git.init();
    git.write("a.txt", "same\nold");
    git.commitAll("first");
    git.write("a.txt", "same\nnew");
    return git.git({"diff"});
}

std::string gitWords(GitFixture& git)
{
    git.init();
    git.write("f.txt", "alpha beta\nkeep\nremove me\n\nlast\n");
    git.commitAll("first");
    git.write("f.txt", "alpha gamma\nkeep\n\nlast\nnew line\n");
    return git.git({"diff", "--word-diff=porcelain", "--word-diff-regex=."});
}

TEST_F(ListRenderer, UnifiedLineFormNumbersEachSide)
{
    const Rows hunks{
        {"--", "--", HunkPen + "@@ -1,3 +1,3 @@ top"},
        {r("1"), r("1"), " one"},
        {removedNumber("2"), "", removed + "\033--two"},
        {"", addedNumber("2"), added + "\033-+TWO"},
        {r("3"), r("3"), " three"},
        {"", "", ""},
        {"--", "--", HunkPen + "@@ -10,2 +10,3 @@"},
        {r("10"), r("10"), " ten"},
        {"", addedNumber("11"), added + "\033-+ten and a half"},
        {r("11"), r("12"), " eleven"},
    };
    EXPECT_EQ(unified(diff(TwoHunks), true, false), hunks);

    Rows withHeader{
        {"", "", HeaderPen + "diff --git a/f.txt b/f.txt"},
        {"", "", HeaderPen + "index 1111111..2222222 100644"},
        {"", "", HeaderPen + "--- a/f.txt"},
        {"", "", HeaderPen + "+++ b/f.txt"},
        {"", "", ""},
    };
    withHeader.insert(withHeader.end(), hunks.begin(), hunks.end());
    EXPECT_EQ(unified(diff(TwoHunks), false, false), withHeader);

    // The second file's header follows an empty row.
    const Rows both = unified(diff(TwoHunks + SecondFile), false, false);
    ASSERT_EQ(both.size(), withHeader.size() + 9);
    EXPECT_EQ(both[withHeader.size()], (std::vector<std::string>{"", "", ""}));
    EXPECT_EQ(both[withHeader.size() + 1][2], HeaderPen + "diff --git a/g.txt b/g.txt");

    EXPECT_TRUE(unified(Content(), false, false).empty());
}

TEST_F(ListRenderer, UnifiedMarkersShowABackslashAndOpenNoGap)
{
    GitFixture git;
    const Rows rendered = unified(diff(gitMarkers(git)), true, false);
    EXPECT_EQ(rendered, (Rows{
                            {"--", "--", HunkPen + "@@ -1,2 +1,2 @@"},
                            {r("1"), r("1"), " same"},
                            {removedNumber("2"), "", removed + "\033--old"},
                            {"", "\\", "\0332\033b\033-" + Marker},
                            {"", addedNumber("2"), added + "\033-+new"},
                            {"", "\\", "\0332\033b\033-" + Marker},
                        }));
    // A marker row is not counted: the hunk header after it opens the list.
    EXPECT_EQ(unified(diff(Marker + "\n@@ -1 +1 @@\n"), true, false),
              (Rows{{"", "\\", "\0332\033b\033-" + Marker}, {"--", "--", HunkPen + "@@ -1 +1 @@"}}));
}

TEST_F(ListRenderer, UnifiedHunkThatEndsEarlyLeavesHeaderLines)
{
    EXPECT_EQ(unified(diff("@@ -1 +1 @@\n-a\n+b\n+c\n"), false, false),
              (Rows{{"--", "--", HunkPen + "@@ -1 +1 @@"},
                    {removedNumber("1"), "", removed + "\033--a"},
                    {"", addedNumber("1"), added + "\033-+b"},
                    {"", "", HeaderPen + "+c"}}));
    // Counts that never reach 0: the rest stays in the hunk.
    EXPECT_EQ(unified(diff("@@ -1,9 +1,9 @@\n x\ndiff --git a/b b/b\n"), true, false).size(), 3u);
}

TEST_F(ListRenderer, MalformedDiffsStillFillTheListsAndLeaveQuietMode)
{
    struct Case {
        std::string text;
        bool wordDiff;
        size_t unifiedRows;
    };
    const std::vector<Case> cases{
        {"@@ -1,9 +1,9 @@\n x\n-y\n", false, 3},       // counts never reached
        {"@@ unreadable\n x\n", false, 2},              // header kept as it was
        {"@@ -1 +1 @@\n\n~\n+z\n~\n", true, 3},         // an empty line in a word hunk
        {"@@ -1 +1 @@\n-a\n+b\n", true, 1},            // no closing ~
    };
    for (const Case& c : cases) {
        testing::internal::CaptureStderr();
        EXPECT_EQ(unified(diff(c.text), true, c.wordDiff).size(), c.unifiedRows) << c.text;
        const auto [left, right] = split(diff(c.text), true, c.wordDiff);
        EXPECT_EQ(left.size(), right.size()) << c.text;
        testing::internal::GetCapturedStderr();
    }
}

TEST_F(ListRenderer, UnifiedWordFormUsesFixedNumberPens)
{
    GitFixture git;
    const Content words = diff(gitWords(git));
    const std::string oldNumber = "\033r\033P[cd3c50]";
    const std::string newNumber = "\033r\033P[9cd674]";
    const Rows hunks{
        {HunkNumber, HunkNumber, HunkPen + "@@ -1,5 +1,5 @@"},
        {oldNumber + "1", "", removed + "-alpha " + removedFragment("bet") + "a"},
        {"", newNumber + "1", added + "+alpha " + addedFragment("gamm") + "a"},
        {r("2"), r("2"), " keep"},
        {oldNumber + "3", "", removed + "-" + removedFragment("remove me")},
        {r("4"), r("3"), " "},
        {r("5"), r("4"), " last"},
        {"", newNumber + "5", added + "+" + addedFragment("new line")},
    };
    EXPECT_EQ(unified(words, true, true), hunks);
    const Rows withHeader = unified(words, false, true);
    ASSERT_EQ(withHeader.size(), hunks.size() + 4);
    EXPECT_EQ(withHeader[0], (std::vector<std::string>{"--", "--", HunkPen + std::string(words.lines[0])}));
    EXPECT_EQ(Rows(withHeader.begin() + 4, withHeader.end()), hunks) << "no empty rows in word form";
}

// A file's own escapes, in a context line, a changed line or a changed
// word, are shown as text in every form.
TEST_F(ListRenderer, EscapesInTheFileAreShownInEveryForm)
{
    const std::string picture = "\033I[5:dev:zero]";
    const Content lines = diff("@@ -1,2 +1,2 @@\n " + picture + "\n-" + picture + "a\n+" + picture + "b\n");
    const Content words = diff("@@ -1 +1 @@\n " + picture + "\n-a" + picture + "\n+b" + picture + "\n~\n");
    std::vector<Rows> shown = {unified(lines, true, false), unified(words, true, true)};
    for (const Content* content : {&lines, &words}) {
        const auto [left, right] = split(*content, true, content == &words);
        shown.push_back(left);
        shown.push_back(right);
    }
    for (std::size_t form = 0; form < shown.size(); ++form) {
        SCOPED_TRACE(form);
        std::string all;
        for (const auto& row : shown[form]) {
            for (const std::string& cell : row) {
                all += cell + "|";
            }
        }
        EXPECT_EQ(all.find("\033I["), std::string::npos) << all;
        EXPECT_NE(all.find("^[I[5:dev:zero]"), std::string::npos) << all;
    }
}

TEST_F(ListRenderer, SplitPutsAChangesLinesSideBySide)
{
    const auto [left, right] = split(diff("@@ -1,3 +1,4 @@\n-a\n-b\n+A\n+B\n+C\n c\n"), true, false);
    EXPECT_EQ(left, (Rows{{HunkNumber, HunkPen + "@@ -1,3 +1,4 @@"},
                          {removedNumber("1"), removed + "\033--a"},
                          {removedNumber("2"), removed + "\033--b"},
                          {"", ""},
                          {r("3"), " c"}}));
    EXPECT_EQ(right, (Rows{{"", ""},
                           {addedNumber("1"), added + "\033-+A"},
                           {addedNumber("2"), added + "\033-+B"},
                           {addedNumber("3"), added + "\033-+C"},
                           {r("4"), " c"}}));
}

TEST_F(ListRenderer, SplitBalancesAHunkThatEndsUnevenBeforeTheNext)
{
    const auto [left, right] = split(diff("@@ -1 +1,2 @@\n-x\n+y\n+z\n@@ -10 +11 @@\n w\n"), true, false);
    EXPECT_EQ(left, (Rows{{HunkNumber, HunkPen + "@@ -1 +1,2 @@"},
                          {removedNumber("1"), removed + "\033--x"},
                          {"", ""},
                          {"", ""},
                          {HunkNumber, HunkPen + "@@ -10 +11 @@"},
                          {r("10"), " w"}}));
    EXPECT_EQ(right, (Rows{{"", ""},
                           {addedNumber("1"), added + "\033-+y"},
                           {addedNumber("2"), added + "\033-+z"},
                           {"", ""},
                           {"", ""},
                           {r("11"), " w"}}));
}

TEST_F(ListRenderer, SplitMarkerStandsBesideItsLine)
{
    GitFixture git;
    const auto [left, right] = split(diff(gitMarkers(git)), true, false);
    EXPECT_EQ(left, (Rows{{HunkNumber, HunkPen + "@@ -1,2 +1,2 @@"},
                          {r("1"), " same"},
                          {removedNumber("2"), removed + "\033--old"},
                          {"", "\0332\033b" + Marker}}));
    EXPECT_EQ(right, (Rows{{"", ""},
                           {r("1"), " same"},
                           {addedNumber("2"), added + "\033-+new"},
                           {"", "\0332\033b" + Marker}}));
}

TEST_F(ListRenderer, SplitHeadersAndEmptyPairs)
{
    const auto [left, right] = split(diff(TwoHunks + SecondFile), false, false);
    ASSERT_EQ(left.size(), right.size());
    std::vector<std::string> afterGaps;
    for (size_t i = 1; i < left.size(); ++i) {
        if (left[i - 1] == std::vector<std::string>{"", ""} && right[i - 1] == std::vector<std::string>{"", ""}) {
            afterGaps.push_back(sim::Inspector::plainText(left[i][1]));
        }
    }
    EXPECT_EQ(afterGaps, (std::vector<std::string>{"@@ -1,3 +1,3 @@ top", "@@ -10,2 +10,3 @@",
                                                    "diff --git a/g.txt b/g.txt", "@@ -5 +5 @@"}));
    EXPECT_EQ(left[0], (std::vector<std::string>{"", HeaderPen + "diff --git a/f.txt b/f.txt"}));

    const auto [emptyLeft, emptyRight] = split(Content(), false, false);
    EXPECT_TRUE(emptyLeft.empty());
    EXPECT_TRUE(emptyRight.empty());
}

TEST_F(ListRenderer, SplitWordFormGivesOneRowPerSideForEachSourceLine)
{
    GitFixture git;
    const Content words = diff(gitWords(git));
    const std::string oldNumber = "\033r" + removed;
    const std::string newNumber = "\033r" + added;
    const Rows left{
        {HunkNumber, HunkPen + "@@ -1,5 +1,5 @@"},
        {oldNumber + "1", removed + "-alpha " + removedFragment("bet") + "a"},
        {r("2"), "\033- keep"},
        {oldNumber + "3", removed + "-" + removedFragment("remove me")},
        {r("4"), "\033- "},
        {r("5"), "\033- last"},
        {"", ""},
    };
    const Rows right{
        {HunkNumber, ""},
        {newNumber + "1", added + "+alpha " + addedFragment("gamm") + "a"},
        {r("2"), "\033- keep"},
        {"", ""},
        {r("3"), "\033- "},
        {r("4"), "\033- last"},
        {newNumber + "5", added + "+" + addedFragment("new line")},
    };
    EXPECT_EQ(split(words, true, true), std::make_pair(left, right));

    // Shown headers: "diff --git" as an empty pair, the others on the left,
    // and an empty pair before the hunk header.
    const auto [shownLeft, shownRight] = split(words, false, true);
    ASSERT_EQ(shownLeft.size(), left.size() + 5);
    EXPECT_EQ(shownLeft[0], (std::vector<std::string>{"", ""}));
    EXPECT_EQ(shownLeft[1], (std::vector<std::string>{"", HeaderPen + std::string(words.lines[1])}));
    EXPECT_EQ(shownRight[1], (std::vector<std::string>{"", ""}));
    EXPECT_EQ(shownLeft[4], (std::vector<std::string>{"", ""}));
    EXPECT_EQ(Rows(shownRight.begin() + 5, shownRight.end()), right);
}

TEST_F(ListRenderer, SplitWordFormCommonTextStandsForTheMissingSide)
{
    const auto [left, right] = split(diff("@@ -1 +1 @@\n-x\n rest\n~\n keep\n+y\n~\n"), true, true);
    EXPECT_EQ(left, (Rows{{HunkNumber, HunkPen + "@@ -1 +1 @@"},
                          {"\033r" + removed + "1", removed + "-" + removedFragment("x") + "rest"},
                          {"\033r" + removed + "2", removed + "-keep"}}));
    EXPECT_EQ(right, (Rows{{HunkNumber, ""},
                           {"\033r" + added + "1", added + "+rest"},
                           {"\033r" + added + "2", added + "+keep" + addedFragment("y")}}));
}

// The unified word form composes each row from the fragments in the kept
// content: a side with no change of its own shows the common text.
TEST_F(ListRenderer, UnifiedWordFormCommonTextStandsForTheMissingSide)
{
    const std::string oldNumber = "\033r\033P[cd3c50]";
    const std::string newNumber = "\033r\033P[9cd674]";
    EXPECT_EQ(unified(diff("@@ -1 +1 @@\n-x\n rest\n~\n keep\n+y\n~\n"), true, true),
              (Rows{{HunkNumber, HunkNumber, HunkPen + "@@ -1 +1 @@"},
                    {oldNumber + "1", "", removed + "-" + removedFragment("x") + "rest"},
                    {"", newNumber + "1", added + "+rest"},
                    {oldNumber + "2", "", removed + "-keep"},
                    {"", newNumber + "2", added + "+keep" + addedFragment("y")}}));
}

TEST_F(ListRenderer, LongLinesAreShownWhole)
{
    const std::string longLine = " " + std::string(299, 'x');
    const std::string accented = " " + std::string(253, 'y') + "\xc3\xa9";  // 256 bytes
    const Rows rendered = unified(diff("@@ -1,2 +1,2 @@\n" + longLine + "\n" + accented + "\n"), true, false);
    ASSERT_EQ(rendered.size(), 3u);
    EXPECT_EQ(rendered[1][2], longLine);
    EXPECT_EQ(rendered[2][2], accented);

    const std::string removedLine = "-" + std::string(299, 'z');
    const auto [left, right] = split(diff("@@ -1 +0,0 @@\n" + removedLine + "\n"), true, false);
    EXPECT_EQ(left[1][1], removed + "\033-" + removedLine);
}

}  // namespace
