/*
 * Checks the text the diff renderers make of git output against goldens written with their escape
 * sequences, and checks the hunk header parser. A rendering test wraps a diff in a Content,
 * written by hand or taken from a repository set up through GitFixture, and examines the returned
 * string. The pens in the goldens come from the fixture, whose constructor puts known colours into
 * the shared settings. In the line form a source line has one sign; in the word form the fragments
 * up to a ~ make up one source line.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Components/Content/DiffTextRenderer.hpp"
#include "RendererFixture.hpp"
#include "support/GitFixture.hpp"

namespace {

using namespace DiffTextRenderer;

using TextRenderer = RendererFixture;

std::string lines(const std::vector<std::string>& each)
{
    std::string text;
    for (const std::string& line : each) {
        text += line + "\n";
    }
    return text;
}

TEST(HunkHeader, RangesAreReadNewRangeFirst)
{
    // The fields follow the parser's output arguments, new range before old, although the header
    // text gives the old range first: -12,3 +12,4 is listed as 12, 4, 12, 3.
    struct Case {
        std::string line;
        int newStart, newCount, oldStart, oldCount;
    };
    // A range without a comma counts one line, so -5 gives 5, 1. Text behind the closing @@ must
    // not disturb the numbers, even with a comma or an @ in it, and a count of zero stays zero.
    const std::vector<Case> cases{
        {"@@ -12,3 +12,4 @@ main", 12, 4, 12, 3},
        {"@@ -12,3 +12,4 @@", 12, 4, 12, 3},
        {"@@ -5 +5 @@", 5, 1, 5, 1},
        {"@@ -0,0 +1,3 @@", 1, 3, 0, 0},
        {"@@ -1,2 +1,3 @@ mail@example.invalid", 1, 3, 1, 2},
        {"@@ -7 +8 @@ call(a, b)", 8, 1, 7, 1},
        {"@@ -99999,2 +100000,0 @@", 100000, 0, 99999, 2},
    };
    for (const Case& c : cases) {
        int newStart = -1, newCount = -1, oldStart = -1, oldCount = -1;
        testing::internal::CaptureStderr();
        parseHunkHeader(c.line, newStart, newCount, oldStart, oldCount);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << c.line;
        EXPECT_EQ((std::vector<int>{newStart, newCount, oldStart, oldCount}),
                  (std::vector<int>{c.newStart, c.newCount, c.oldStart, c.oldCount}))
            << c.line;
    }
}

TEST(HunkHeader, UnreadableHeaderIsReportedAndKeepsWhatWasNotRead)
{
    struct Case {
        std::string line;
        std::vector<int> kept;  // new start, new count, old start, old count
    };
    // Numbers are read in header order and reading stops at the first bad one. With -4,x the old
    // start becomes 4 while the rest keep 9, even though +2,3 could be read. 99999999999 does not
    // fit a 32-bit int, so that header yields nothing.
    const std::vector<Case> cases{
        {"@@", {9, 9, 9, 9}},
        {"@@ -x,1 +2,3 @@", {9, 9, 9, 9}},
        {"@@ -4,x +2,3 @@", {9, 9, 4, 9}},
        {"@@ -4,5 +y @@", {9, 9, 4, 5}},
        {"@@ -4,5 @@", {9, 9, 4, 5}},
        {"@@ -99999999999,1 +1 @@", {9, 9, 9, 9}},
    };
    for (const Case& c : cases) {
        int newStart = 9, newCount = 9, oldStart = 9, oldCount = 9;
        testing::internal::CaptureStderr();
        parseHunkHeader(c.line, newStart, newCount, oldStart, oldCount);
        const std::string err = testing::internal::GetCapturedStderr();
        // One line feed in all, together with the check that it stands at the end, means exactly
        // one complete line was reported.
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << c.line << ": " << err;
        EXPECT_TRUE(err.ends_with("\n"));
        EXPECT_EQ((std::vector<int>{newStart, newCount, oldStart, oldCount}), c.kept) << c.line;
    }
}

TEST_F(TextRenderer, ContextRawMarksHeadersAndHunkHeadersOnly)
{
    // An octal escape takes at most three digits, so \0338 is an escape character followed by the
    // digit 8. The mark ends in a dash of its own, hence the four dashes before a/f.txt.
    const std::string expected = lines({
        "\0338\033-diff --git a/f.txt b/f.txt",
        "\0338\033-index 1111111..2222222 100644",
        "\0338\033---- a/f.txt",
        "\0338\033-+++ b/f.txt",
        "\0332\033b\033u\033-@@ -1,3 +1,3 @@ top",
        " one",
        "-two",
        "+TWO",
        " three",
        "\0332\033b\033u\033-@@ -10,2 +10,3 @@",
        " ten",
        "+ten and a half",
        " eleven",
    });
    EXPECT_EQ(renderContextRaw(diff(TwoHunks), false), expected);
    EXPECT_EQ(renderContextRaw(Content(), false), "");
    // Without a hunk header no line counts as hunk content, so even a line starting with a
    // backslash gets the header mark.
    EXPECT_EQ(renderContextRaw(diff("no hunks\n\\ marker\n"), false), lines({"\0338\033-no hunks", "\0338\033-\\ marker"}));
}

TEST_F(TextRenderer, ContextRawInWordFormMarksEverythingAfterTheFirstHunkHeader)
{
    // A ~ closes a source line in git's porcelain word format. It is kept here with the same
    // prefix as the fragments, while a later hunk header still gets the hunk mark.
    const std::string text = "diff --git a/f b/f\n@@ -1 +1 @@\n-a\n+b\n~\n@@ -9 +9 @@\n x\n~\n";
    EXPECT_EQ(renderContextRaw(diff(text), true), lines({
                                                        "\0338\033-diff --git a/f b/f",
                                                        "\0332\033b\033u\033-@@ -1 +1 @@",
                                                        "\033--a",
                                                        "\033-+b",
                                                        "\033-~",
                                                        "\0332\033b\033u\033-@@ -9 +9 @@",
                                                        "\033- x",
                                                        "\033-~",
                                                    }));
}

TEST_F(TextRenderer, UnifiedSimpleNumbersAndColoursHunkLines)
{
    // Four blanks fill the number column of the side on which a line does not exist.
    const std::string none = "    ";
    auto context = [&](const std::string& o, const std::string& n, const std::string& line) {
        return oldPen + o + newPen + n + "\0332\033-" + line;
    };
    // A removed line advances only the old number and an added line only the new one, so three is
    // 3 and 3 again. In the second hunk the addition takes new number 11, which leaves eleven at
    // 11 and 12.
    const std::string hunks = lines({
        "\0332\033b\033u \033-@@ -1,3 +1,3 @@ top",
        context("   1", "   1", " one"),
        oldPen + "   2" + newPen + none + removed + "\033--two",
        oldPen + none + newPen + "   2" + added + "\033-+TWO",
        context("   3", "   3", " three"),
        "",
        "\0332\033b\033u \033-@@ -10,2 +10,3 @@",
        context("  10", "  10", " ten"),
        oldPen + none + newPen + "  11" + added + "\033-+ten and a half",
        context("  11", "  12", " eleven"),
    });
    // The empty line at the end separates the first hunk from what was written before it, so it is
    // absent when the header is hidden.
    const std::string header = lines({
        "\0338 \033-diff --git a/f.txt b/f.txt",
        "\0338 \033-index 1111111..2222222 100644",
        "\0338 \033---- a/f.txt",
        "\0338 \033-+++ b/f.txt",
        "",
    });
    EXPECT_EQ(renderUnifiedSimple(diff(TwoHunks), true, false), hunks);
    EXPECT_EQ(renderUnifiedSimple(diff(TwoHunks), false, false), header + hunks);
    EXPECT_EQ(renderUnifiedSimple(Content(), false, false), "");
    EXPECT_EQ(renderUnifiedSimple(diff("only\na header\n"), true, false), "");
}

TEST_F(TextRenderer, UnifiedSimpleSeparatesFilesAndHunksWithEmptyLines)
{
    const Content both = diff(TwoHunks + SecondFile);
    auto firstLines = [](const std::string& text) {
        std::vector<std::string> kept;
        for (const std::string& line : StringUtils::splitLines(text)) {
            kept.push_back(sim::Inspector::plainText(line));
        }
        return kept;
    };
    const std::vector<std::string> shown = firstLines(renderUnifiedSimple(both, false, false));
    const std::vector<std::string> hidden = firstLines(renderUnifiedSimple(both, true, false));
    // Where the empty lines stand: before every hunk header, and before the
    // second file's header when headers are shown.
    std::vector<std::string> shownBreaks;
    for (size_t i = 1; i < shown.size(); ++i) {
        if (shown[i - 1].empty()) {
            shownBreaks.push_back(shown[i]);
        }
    }
    EXPECT_EQ(shownBreaks, (std::vector<std::string>{" @@ -1,3 +1,3 @@ top", " @@ -10,2 +10,3 @@",
                                                     " diff --git a/g.txt b/g.txt", " @@ -5 +5 @@"}));
    ASSERT_FALSE(hidden.empty());
    EXPECT_EQ(hidden.front(), " @@ -1,3 +1,3 @@ top");
    // Three hunks have two gaps between them; with headers hidden, the change of file adds no
    // empty line of its own.
    EXPECT_EQ(std::count(hidden.begin(), hidden.end(), ""), 2);
    // A hunk without commas ends after its one removed and one added line.
    EXPECT_EQ(std::vector<std::string>(shown.end() - 2, shown.end()),
              (std::vector<std::string>{"   5    -old", "       5+new"}));
}

TEST_F(TextRenderer, UnifiedSimpleWritesLongLineNumbersWhole)
{
    // The numbers go from five to six digits inside the hunk: x is 99999 on both sides, y and z
    // are each 100000. The empty side keeps its four blanks however wide the other number is.
    const std::string text = "@@ -99999,2 +99999,2 @@\n x\n-y\n+z\n";
    EXPECT_EQ(renderUnifiedSimple(diff(text), true, false),
              lines({
                  "\0332\033b\033u \033-@@ -99999,2 +99999,2 @@",
                  oldPen + "99999" + newPen + "99999" + "\0332\033- x",
                  oldPen + "100000" + newPen + "    " + removed + "\033--y",
                  oldPen + "    " + newPen + "100000" + added + "\033-+z",
              }));
}

TEST_F(TextRenderer, ColourChangeInTheSettingsShowsAtTheNextRendering)
{
    const Content change = diff("@@ -1 +1 @@\n-a\n+b\n");
    const std::string before = renderUnifiedSimple(change, true, false);
    // The first colour is for added lines, the second for removed ones. The settings object is
    // shared, but gtest builds a new fixture for each test, and its constructor sets the usual
    // colours again.
    SettingsManagerCore::instance().colors = {0x123456, 0xabcdef};
    const std::string after = renderUnifiedSimple(change, true, false);
    EXPECT_NE(before.find(added), std::string::npos);
    EXPECT_NE(after.find("\033P[123456]\033-+b"), std::string::npos);
    EXPECT_NE(after.find("\033P[abcdef]\033--a"), std::string::npos);
}

TEST_F(TextRenderer, UnifiedSimpleWordFormEmitsRowsPerSourceLine)
{
    const std::string none = "    ";
    // In the word form the blank column has no pen before it, unlike in the line form, where both
    // pens are written on every numbered row.
    auto removedRow = [&](const std::string& o, const std::string& text) {
        return oldPen + o + none + removed + "-" + text;
    };
    auto addedRow = [&](const std::string& n, const std::string& text) {
        return none + newPen + n + added + "+" + text;
    };
    auto commonRow = [&](const std::string& o, const std::string& n, const std::string& text) {
        return oldPen + o + newPen + n + "\0332\033- " + text;
    };
    struct Case {
        std::string name;
        std::string text;
        std::vector<std::string> expected;
    };
    // Common text belongs to both sides, so -x and rest give an old line xrest and a new line
    // rest. A line with only removed fragments gives no new row, so after gone at old 4 the line z
    // is old 5 but new 4. In the case with two files, --- a/g and +++ b/g begin like fragments yet
    // come out as header rows.
    const std::vector<Case> cases{
        {"removed with common text: the new line is the common text",
         "@@ -1 +1 @@\n-x\n rest\n~\n",
         {"\0332\033b\033u\033-@@ -1 +1 @@", removedRow("   1", removedFragment("x") + "rest"),
          addedRow("   1", "rest")}},
        {"added with common text: the old line is the common text",
         "@@ -2 +2 @@\n keep\n+y\n~\n",
         {"\0332\033b\033u\033-@@ -2 +2 @@", removedRow("   2", "keep"), addedRow("   2", "keep" + addedFragment("y"))}},
        {"removed fragments only", "@@ -4,2 +4 @@\n-gone\n~\n z\n~\n",
         {"\0332\033b\033u\033-@@ -4,2 +4 @@", removedRow("   4", removedFragment("gone")), commonRow("   5", "   4", "z")}},
        {"added fragments only", "@@ -4 +4,2 @@\n+come\n~\n ok\n~\n",
         {"\0332\033b\033u\033-@@ -4 +4,2 @@", addedRow("   4", addedFragment("come")), commonRow("   4", "   5", "ok")}},
        {"a ~ alone is an empty source line", "@@ -7 +8 @@\n~\n",
         {"\0332\033b\033u\033-@@ -7 +8 @@", commonRow("   7", "   8", "")}},
        // A second file's header ends the hunk before it.
        {"two files",
         "diff --git a/f b/f\n@@ -1 +1 @@\n-a\n+b\n~\ndiff --git a/g b/g\n--- a/g\n+++ b/g\n@@ -3 +3 @@\n c\n~\n",
         {"\0338\033-diff --git a/f b/f", "\0332\033b\033u\033-@@ -1 +1 @@", removedRow("   1", removedFragment("a")),
          addedRow("   1", addedFragment("b")), "\0338\033-diff --git a/g b/g", "\0338\033---- a/g",
          "\0338\033-+++ b/g", "\0332\033b\033u\033-@@ -3 +3 @@", commonRow("   3", "   3", "c")}},
        // An empty line (never written by git) is an empty common fragment.
        {"an empty line inside a hunk", "@@ -1 +1 @@\n\n~\n",
         {"\0332\033b\033u\033-@@ -1 +1 @@", commonRow("   1", "   1", "")}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(renderUnifiedSimple(diff(c.text), false, true), lines(c.expected)) << c.name;
    }
}

// git's word-diff porcelain output of a real change.
TEST_F(TextRenderer, UnifiedSimpleWordFormOfGitOutput)
{
    GitFixture git;
    git.init();
    git.write("f.txt", "alpha beta\nkeep\nremove me\n\nlast\n");
    git.commitAll("first");
    git.write("f.txt", "alpha gamma\nkeep\n\nlast\nnew line\n");
    const Content words = diff(git.git(wordDiffArguments()));
    ASSERT_GT(words.lines.size(), 4u);

    const std::string none = "    ";
    // Dropping remove me puts the old numbers one ahead, so last is old 5 but new 4. The final a
    // of beta and gamma is common text and stays outside the coloured fragments.
    const std::string hunks = lines({
        "\0332\033b\033u\033-@@ -1,5 +1,5 @@",
        oldPen + "   1" + none + removed + "-alpha " + removedFragment("bet") + "a",
        none + newPen + "   1" + added + "+alpha " + addedFragment("gamm") + "a",
        oldPen + "   2" + newPen + "   2" + "\0332\033- keep",
        oldPen + "   3" + none + removed + "-" + removedFragment("remove me"),
        oldPen + "   4" + newPen + "   3" + "\0332\033- ",
        oldPen + "   5" + newPen + "   4" + "\0332\033- last",
        none + newPen + "   5" + added + "+" + addedFragment("new line"),
    });
    std::string header;
    for (size_t i = 0; i < 4; ++i) {
        header += "\0338\033-" + std::string(words.lines[i]) + "\n";
    }
    EXPECT_EQ(renderUnifiedSimple(words, true, true), hunks);
    EXPECT_EQ(renderUnifiedSimple(words, false, true), header + hunks);
}

// A hunk whose old lines git's words cannot give (two old lines joined
// without a blank) is shown in git's line form; the others keep their words.
TEST_F(TextRenderer, UnifiedSimpleShowsAHunkTheWordsCannotGiveInLineForm)
{
    GitFixture git;
    git.init();
    std::string oldText = "phi chi\npsi omega\nend\n";
    // Twelve unchanged lines are more than the three lines of context git puts on each side by
    // default, so the two edits land in separate hunks.
    for (int i = 1; i <= 12; ++i) {
        oldText += "line " + std::to_string(i) + "\n";
    }
    oldText += "one two\n";
    git.write("f.txt", oldText);
    git.commitAll("first");
    std::string newText = oldText;
    newText.replace(0, std::string("phi chi\npsi omega").size(), "phi chipsi omega");
    newText.replace(newText.find("one two"), 7, "one 2");
    git.write("f.txt", newText);
    const Content words = diff(git.git(wordDiffArguments()));
    const Content lineForm = diff(git.git({"diff"}));

    const std::string none = "    ";
    // Whole lines without coloured fragments, yet laid out in the columns of the word form. The
    // golden stops one context line short of the hunk's end, and only that much is compared.
    const std::string first = lines({
        "\0332\033b\033u\033-@@ -1,5 +1,4 @@",
        oldPen + "   1" + none + removed + "-phi chi",
        oldPen + "   2" + none + removed + "-psi omega",
        none + newPen + "   1" + added + "+phi chipsi omega",
        oldPen + "   3" + newPen + "   2" + "\0332\033- end",
        oldPen + "   4" + newPen + "   3" + "\0332\033- line 1",
    });
    const std::string shown = renderUnifiedSimple(words, true, true, &lineForm);
    EXPECT_EQ(shown.substr(0, first.size()), first);
    EXPECT_NE(shown.find(oldPen + "  16" + none + removed + "-one " + removedFragment("two") + "\n"),
              std::string::npos)
        << shown;
}

// Git's own output: no-newline markers, a new file and a mode change.
TEST_F(TextRenderer, GitMarkersNewFilesAndModeChangesRenderAsTheirKinds)
{
    GitFixture git;
    git.init();
    // Neither version of a.txt ends with a line feed, so git writes its marker twice, once after
    // the old line and once after the new one.
    git.write("a.txt", "same\nold");
    git.write("run.sh", "echo\n");
    git.commitAll("first");
    git.write("a.txt", "same\nnew");
    git.write("n.txt", "x\ny\n");
    // git diff leaves out untracked files; the intent-to-add entry makes n.txt appear as a new
    // file without staging its content.
    git.git({"add", "-N", "n.txt"});
    // The mode is changed in the index alone, so it does not depend on the file system's
    // executable bit and shows up with --cached.
    git.git({"update-index", "--chmod=+x", "run.sh"});

    const std::string markers = git.git({"diff", "--", "a.txt"});
    const std::string contextRaw = renderContextRaw(diff(markers), false);
    // The comparison starts at the first hunk mark, past the file header. The first marker stands
    // inside the hunk and is written plain. The second comes when both ranges of two lines are
    // used up, so it gets the header mark.
    EXPECT_EQ(contextRaw.substr(contextRaw.find("\0332")), lines({
                                                               "\0332\033b\033u\033-@@ -1,2 +1,2 @@",
                                                               " same",
                                                               "-old",
                                                               "\\ No newline at end of file",
                                                               "+new",
                                                               "\0338\033-\\ No newline at end of file",
                                                           }));
    EXPECT_EQ(renderUnifiedSimple(diff(markers), true, false),
              lines({
                  "\0332\033b\033u \033-@@ -1,2 +1,2 @@",
                  oldPen + "   1" + newPen + "   1" + "\0332\033- same",
                  oldPen + "   2" + newPen + "    " + removed + "\033--old",
                  oldPen + "    " + newPen + "    " + "\0332\033b\033-\\ No newline at end of file",
                  oldPen + "    " + newPen + "   2" + added + "\033-+new",
                  oldPen + "    " + newPen + "    " + "\0332\033b\033-\\ No newline at end of file",
              }));

    const std::string newFile = git.git({"diff", "--", "n.txt"});
    EXPECT_EQ(renderUnifiedSimple(diff(newFile), true, false),
              lines({
                  "\0332\033b\033u \033-@@ -0,0 +1,2 @@",
                  oldPen + "    " + newPen + "   1" + added + "\033-+x",
                  oldPen + "    " + newPen + "   2" + added + "\033-+y",
              }));

    const std::string mode = git.git({"diff", "--cached", "--", "run.sh"});
    // A mode change has no hunk, so no empty line follows the header, and hiding the header leaves
    // an empty string.
    EXPECT_EQ(renderUnifiedSimple(diff(mode), false, false),
              lines({"\0338 \033-diff --git a/run.sh b/run.sh", "\0338 \033-old mode 100644",
                     "\0338 \033-new mode 100755"}));
    EXPECT_EQ(renderUnifiedSimple(diff(mode), true, false), "");
}

}  // namespace
