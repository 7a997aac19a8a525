#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <map>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "Components/Content/ContentView.hpp"
#include "Components/Content/DiffTextRenderer.hpp"
#include "RendererFixture.hpp"
#include "support/GitFixture.hpp"

#include <standin/exec.h>

namespace {

using namespace DiffTextRenderer;
using Components::ContentView;
using Rows = std::vector<std::vector<std::string>>;

const std::string HunkPen = "\0332\033b\033u\033-";
const std::string HeaderPen = "\0338\033-";
const std::string HunkNumber = "\033V  ";
const std::string Marker = "\\ No newline at end of file";

// A list cell as plain text: escape sequences ("\033" and one character, or
// a pen "\033P[...]" or "\033p[...]") taken out.
std::string plainCell(const std::string& cell)
{
    std::string text;
    for (std::size_t i = 0; i < cell.size(); ++i) {
        if (cell[i] != '\033') {
            text += cell[i];
        } else if (i + 2 < cell.size() && (cell[i + 1] == 'P' || cell[i + 1] == 'p') && cell[i + 2] == '[') {
            i = cell.find(']', i);
        } else {
            ++i;
        }
    }
    return text;
}

// Three words a line, from a fixed sequence; upper case where asked.
std::string wordLines(int count, unsigned seed, bool upper)
{
    static const char* const words[] = {"alpha", "beta", "gamma", "delta", "eta",     "theta", "iota", "kappa", "lambda",
                                        "mu",    "nu",   "xi",    "omicron", "pi",    "rho",   "sigma", "tau"};
    std::string text;
    for (int i = 0; i < count; ++i) {
        for (int w = 0; w < 3; ++w) {
            seed = seed * 1103515245u + 12345u;
            std::string word = words[(seed >> 16) % 17];
            if (upper) {
                std::transform(word.begin(), word.end(), word.begin(), [](unsigned char c) { return c - 'a' + 'A'; });
            }
            text += (w ? " " : "") + word;
        }
        text += "\n";
    }
    return text;
}

// A file's lines by number.
std::map<int, std::string> fileLines(const std::string& text)
{
    std::map<int, std::string> lines;
    std::istringstream in(text);
    int number = 0;
    for (std::string line; std::getline(in, line);) {
        lines[++number] = line;
    }
    return lines;
}

// The lists of two content views stand in for the lists of the panes.
class ListRenderer : public RendererFixture {
protected:
    void SetUp() override { show({leftView.object(), rightView.object()}); }

    Rows rows(const MUI::List& list) const { return inspector.rows(list.object()); }
    Rows unified(const Content& content, bool hideHeader, bool wordDiff, const Content* lineForm = nullptr)
    {
        renderUnified(content, hideHeader, wordDiff, leftView.getUnifiedList(), lineForm);
        EXPECT_FALSE(leftView.getUnifiedList().getQuiet());
        return rows(leftView.getUnifiedList());
    }
    std::pair<Rows, Rows> split(const Content& content, bool hideHeader, bool wordDiff,
                                const Content* lineForm = nullptr)
    {
        renderSplit(content, hideHeader, wordDiff, leftView.getSplitList(), rightView.getSplitList(), lineForm);
        EXPECT_FALSE(leftView.getSplitList().getQuiet());
        EXPECT_FALSE(rightView.getSplitList().getQuiet());
        return {rows(leftView.getSplitList()), rows(rightView.getSplitList())};
    }

    // The rows of each side in the unified word form of git's word diff
    // from old to new (with git's line form beside it where asked), by line
    // number: a side's row taken twice, or a number outside its hunk's
    // range, is a failure.
    struct SideRows {
        std::map<int, std::string> old, added;
        std::size_t oldLines = 0, newLines = 0;  // in the hunks' ranges
    };
    SideRows wordRows(const std::string& oldText, const std::string& newText, bool withLineForm = false)
    {
        GitFixture git;
        git.init();
        git.write("f.txt", oldText);
        git.commitAll("old");
        git.write("f.txt", newText);
        SideRows sides;
        int oldStart = 0, oldCount = 0, newStart = 0, newCount = 0;
        const Content lineForm = withLineForm ? diff(git.git({"diff"})) : Content();
        for (const auto& row : unified(diff(git.git(wordDiffArguments())), true, true, &lineForm)) {
            if (row[0] == HunkNumber) {
                parseHunkHeader(plainCell(row[2]), newStart, newCount, oldStart, oldCount);
                sides.oldLines += static_cast<std::size_t>(oldCount);
                sides.newLines += static_cast<std::size_t>(newCount);
                continue;
            }
            const std::string text = plainCell(row[2]).substr(1);
            for (const auto& [column, start, count, side] :
                 {std::tuple(0, oldStart, oldCount, &sides.old), std::tuple(1, newStart, newCount, &sides.added)}) {
                const std::string number = plainCell(row[column]);
                if (number.empty()) {
                    continue;
                }
                const int n = std::stoi(number);
                EXPECT_TRUE(n >= start && n < start + count) << column << " " << n;
                EXPECT_TRUE(side->emplace(n, text).second) << column << " " << n << " twice";
            }
        }
        return sides;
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
    return git.git(wordDiffArguments());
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
        {"@@ -1 +1 @@\n-a\n+b\n", true, 3},            // no closing ~: the rows are kept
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
    const auto [left, right] = split(diff("@@ -1,2 +1,2 @@\n-x\n rest\n~\n keep\n+y\n~\n"), true, true);
    EXPECT_EQ(left, (Rows{{HunkNumber, HunkPen + "@@ -1,2 +1,2 @@"},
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
    EXPECT_EQ(unified(diff("@@ -1,2 +1,2 @@\n-x\n rest\n~\n keep\n+y\n~\n"), true, true),
              (Rows{{HunkNumber, HunkNumber, HunkPen + "@@ -1,2 +1,2 @@"},
                    {oldNumber + "1", "", removed + "-" + removedFragment("x") + "rest"},
                    {"", newNumber + "1", added + "+rest"},
                    {oldNumber + "2", "", removed + "-keep"},
                    {"", newNumber + "2", added + "+keep" + addedFragment("y")}}));
}

// Each row a side shows is the line of that side's file with its number.
void expectRowsAreLines(const std::map<int, std::string>& rows, const std::string& file, const char* side)
{
    const std::map<int, std::string> lines = fileLines(file);
    for (const auto& [number, text] : rows) {
        const auto line = lines.find(number);
        ASSERT_NE(line, lines.end()) << side << " " << number;
        EXPECT_EQ(text, line->second) << side << " row " << number;
    }
}

// In the word form, every row of both sides is a line of its file with that
// line's number, where lines were rewritten, joined, split, removed or added.
TEST_F(ListRenderer, WordFormRowsAreTheLinesOfEachSidesFile)
{
    const std::string greek = wordLines(30, 7, false);
    std::string joined = greek;
    std::string split = greek;
    for (const std::size_t line : {3u, 11u, 20u}) {
        // The line ends after these lines become blanks; their first blanks
        // line ends.
        std::size_t end = 0;
        for (std::size_t k = 0; k < line; ++k) {
            end = joined.find('\n', end) + 1;
        }
        joined[end - 1] = ' ';
        std::size_t start = 0;
        for (std::size_t k = 1; k < line; ++k) {
            start = split.find('\n', start) + 1;
        }
        split[split.find(' ', start)] = '\n';
    }
    const struct {
        const char* name;
        std::string oldText, newText;
    } cases[] = {
        {"rewritten", greek, wordLines(30, 7, true)},
        {"joined", greek, joined},
        {"split", greek, split},
        {"removed and added lines", "a\nb\nc\nd\n", "x\nb\ny\nz\n"},
        {"a removed line", "keep\ngone\nstay\n", "keep\nstay\n"},
        {"an added line", "keep\nstay\n", "keep\nnew\nstay\n"},
        {"empty lines", "a\n\nb\nc d\n", "a\nb\n\n\nc\nd e\n"},
        {"a line changed inside", "one two three\n", "one 2 three\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const SideRows rows = wordRows(c.oldText, c.newText);
        EXPECT_EQ(rows.old.size(), rows.oldLines);
        EXPECT_EQ(rows.added.size(), rows.newLines);
        expectRowsAreLines(rows.old, c.oldText, "old");
        expectRowsAreLines(rows.added, c.newText, "new");
    }
}

// A big rewrite whose lines share words: the new side's rows are its lines,
// and the old side's numbers stay within the hunk's range (an old line end
// beside text both sides share is not in git's output).
TEST_F(ListRenderer, WordFormOfABigRewriteKeepsNumbersInRange)
{
    const std::string oldText = wordLines(10000, 3, false);
    const std::string newText = wordLines(10000, 4, false);
    const SideRows rows = wordRows(oldText, newText);
    ASSERT_FALSE(rows.old.empty());
    EXPECT_LE(rows.old.rbegin()->first, 10000);
    EXPECT_EQ(rows.added.size(), 10000u);
    expectRowsAreLines(rows.added, newText, "new");
}

// Where git's words cannot give the old lines (an old line break beside text
// both sides share is not in its output), the hunk is shown in git's line
// form: every row of each side is a line of its file, each line once, with
// the numbers the hunk header gives.
TEST_F(ListRenderer, WordHunkTheWordsCannotGiveIsShownInLineForm)
{
    const std::string greek = "alpha\nbeta\ngamma\ndelta\nepsilon\nzeta\neta\ntheta\nphi chi\npsi omega\nend\n";
    const std::string joined = "alpha\nbeta\ngamma\ndelta\nepsilon\nzeta\neta\ntheta\nphi chipsi omega\nend\n";
    const struct {
        const char* name;
        std::string oldText, newText;
    } cases[] = {
        {"two old lines joined without a blank", greek, joined},
        // One old line end moves: the old rows would add up to the count.
        {"a join and a split in one hunk", "ab\ncd\nef\n", "abcd\ne\nf\n"},
        {"a joined line and a changed word", greek, "alpha\nBETA\ngamma\ndelta\nepsilon\nzeta\neta\ntheta\nphi chipsi omega\nend\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const SideRows rows = wordRows(c.oldText, c.newText, true);
        EXPECT_EQ(rows.old.size(), rows.oldLines);
        EXPECT_EQ(rows.added.size(), rows.newLines);
        expectRowsAreLines(rows.old, c.oldText, "old");
        expectRowsAreLines(rows.added, c.newText, "new");
    }

    // The hunk's rows: old line 10 is there and line 11 keeps its number.
    GitFixture git;
    git.init();
    git.write("f.txt", greek);
    git.commitAll("old");
    git.write("f.txt", joined);
    const Content words = diff(git.git(wordDiffArguments()));
    const Content lines = diff(git.git({"diff"}));
    const Rows hunk{
        {HunkNumber, HunkNumber, HunkPen + "@@ -6,6 +6,5 @@ epsilon"},
        {r("6"), r("6"), " zeta"},
        {r("7"), r("7"), " eta"},
        {r("8"), r("8"), " theta"},
        {"\033r\033P[cd3c50]9", "", removed + "-phi chi"},
        {"\033r\033P[cd3c50]10", "", removed + "-psi omega"},
        {"", "\033r\033P[9cd674]9", added + "+phi chipsi omega"},
        {r("11"), r("10"), " end"},
    };
    EXPECT_EQ(unified(words, true, true, &lines), hunk);
    const auto [left, right] = split(words, true, true, &lines);
    EXPECT_EQ(left, (Rows{{HunkNumber, HunkPen + "@@ -6,6 +6,5 @@ epsilon"},
                          {r("6"), "\033- zeta"},
                          {r("7"), "\033- eta"},
                          {r("8"), "\033- theta"},
                          {"\033r" + removed + "9", removed + "-phi chi"},
                          {"\033r" + removed + "10", removed + "-psi omega"},
                          {r("11"), "\033- end"}}));
    EXPECT_EQ(right, (Rows{{HunkNumber, ""},
                           {r("6"), "\033- zeta"},
                           {r("7"), "\033- eta"},
                           {r("8"), "\033- theta"},
                           {"\033r" + added + "9", added + "+phi chipsi omega"},
                           {"", ""},
                           {r("10"), "\033- end"}}));
}

// Each hunk is checked on its own: in a diff whose first hunk the words give
// and whose second they cannot, the first keeps its marked words and the
// second is shown in line form, every row a line of its file.
TEST_F(ListRenderer, EachWordHunkIsCheckedOnItsOwn)
{
    std::string filler;
    for (int i = 1; i <= 12; ++i) {
        filler += "line " + std::to_string(i) + "\n";
    }
    const std::string oldText = "one two\n" + filler + "phi chi\npsi omega\nend\n";
    const std::string newText = "one 2\n" + filler + "phi chipsi omega\nend\n";
    const SideRows rows = wordRows(oldText, newText, true);
    EXPECT_EQ(rows.old.size(), rows.oldLines);
    EXPECT_EQ(rows.added.size(), rows.newLines);
    expectRowsAreLines(rows.old, oldText, "old");
    expectRowsAreLines(rows.added, newText, "new");

    GitFixture git;
    git.init();
    git.write("f.txt", oldText);
    git.commitAll("old");
    git.write("f.txt", newText);
    const Content words = diff(git.git(wordDiffArguments()));
    const Content lines = diff(git.git({"diff"}));
    const Rows checked = unified(words, true, true, &lines);
    const Rows wordsAlone = unified(words, true, true);
    const auto second = [](const Rows& all) {
        return std::find_if(all.begin() + 1, all.end(), [](const auto& row) { return row[0] == HunkNumber; });
    };
    ASSERT_NE(second(checked), checked.end());
    EXPECT_EQ(Rows(checked.begin(), second(checked)), Rows(wordsAlone.begin(), second(wordsAlone)));
    EXPECT_NE(Rows(second(checked), checked.end()), Rows(second(wordsAlone), wordsAlone.end()));
}

// A hunk whose rows the words give exactly keeps its marked words when the
// line form is there too.
TEST_F(ListRenderer, WordHunkTheWordsGiveKeepsItsMarkedWords)
{
    GitFixture git;
    const Content words = diff(gitWords(git));
    const Content lines = diff(git.git({"diff"}));
    EXPECT_EQ(unified(words, true, true, &lines), unified(words, true, true));
    EXPECT_EQ(split(words, true, true, &lines), split(words, true, true));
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

// A big diff's rows take no pool block each (they are written many to a
// block), show as they did, and go with the list's next fill: what stays
// is the chunk kept for the next.
TEST_F(ListRenderer, UnifiedRowsOfABigDiffShareBlocks)
{
    constexpr int Lines = 3000;
    std::string text = "@@ -1," + std::to_string(Lines) + " +1," + std::to_string(Lines) + " @@\n";
    for (const char* side : {"-", "+"}) {
        for (int i = 0; i < Lines; ++i) {
            text += std::string(side) + (side[0] == '-' ? "old " : "new ") + std::to_string(i + 1) + "\n";
        }
    }
    const Content content = diff(text);
    // The row blocks keep one chunk for the next fill once they have one:
    // the count is taken with it made.
    EXPECT_FALSE(unified(diff("@@ -1 +1 @@\n-a\n+b\n"), true, false).empty());
    EXPECT_TRUE(unified(Content(), true, false).empty());
    const std::size_t before = standin::livePoolBlocks();
    const Rows rendered = unified(content, true, false);
    EXPECT_LT(standin::livePoolBlocks() - before, static_cast<std::size_t>(Lines / 10));
    ASSERT_EQ(rendered.size(), 2u * Lines + 1);
    EXPECT_EQ(rendered[1], (std::vector<std::string>{removedNumber("1"), "", removed + "\033--old 1"}));
    EXPECT_EQ(rendered[Lines], (std::vector<std::string>{removedNumber("3000"), "", removed + "\033--old 3000"}));
    EXPECT_EQ(rendered.back(), (std::vector<std::string>{"", addedNumber("3000"), added + "\033-+new 3000"}));

    EXPECT_TRUE(unified(Content(), true, false).empty());
    EXPECT_EQ(standin::livePoolBlocks(), before);
}

// A row whose own text is too long for a block of rows keeps its place
// among the others, whole.
TEST_F(ListRenderer, UnifiedRowTooLongForABlockKeepsItsPlace)
{
    const std::string context(40000, 'x');
    const Rows rendered = unified(
        diff("@@ -1 +1 @@\n-a\n~\n+b\n~\n@@ -5 +5 @@ " + context + "\n-c\n~\n+d\n~\n"), true, true);
    ASSERT_EQ(rendered.size(), 6u);
    EXPECT_EQ(rendered[3][2], HunkPen + "@@ -5 +5 @@ " + context);
    std::vector<std::string> texts;
    for (const auto& row : rendered) {
        texts.push_back(plainCell(row[2]).substr(0, 11));
    }
    EXPECT_EQ(texts, (std::vector<std::string>{"@@ -1 +1 @@", "-a", "+b", "@@ -5 +5 @@", "-c", "+d"}));
}

}  // namespace
