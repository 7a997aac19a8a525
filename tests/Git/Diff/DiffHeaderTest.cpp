/*
 * Holds the header parsing of Git::Diff to its rules, using both live git output and hand-written
 * texts. Each captured case builds a situation in a fresh sandbox repository and returns what git
 * printed; the parser reads it and four flags are compared. The hand-written cases cover what git
 * would not readily produce: malformed headers and the limit on how far the header is searched.
 * The remaining tests cover what is reported on stderr and how a text beyond the line limit is
 * refused.
 */
#include <gtest/gtest.h>

#include "Git/Diff.hpp"

#include "GitSandbox.hpp"

#include <filesystem>
#include <functional>
#include <string>

namespace {

// Filled by position in the tables below, in the order headerOnly, binary, modeChange, invalid. A
// pure mode change is thus {true, false, true, false}; reordering the fields would silently change
// the meaning of the rows.
struct Flags {
    // Expected when neither a hunk header nor a binary marker was found, which includes malformed
    // and empty texts.
    bool headerOnly;
    bool binary;
    // Independent of the others: it is expected with or without a hunk, and stays set when a later
    // line makes the header invalid. A "new file mode" line does not set it.
    bool modeChange;
    bool invalid;
};

// Uses EXPECT so that all four flags are reported together. Failures point at these lines, so
// callers with many cases name the current one through SCOPED_TRACE.
void expectFlags(const Git::Diff& diff, const Flags& flags) {
    EXPECT_EQ(diff.headerOnly, flags.headerOnly);
    EXPECT_EQ(diff.binary, flags.binary);
    EXPECT_EQ(diff.modeChange, flags.modeChange);
    EXPECT_EQ(diff.invalid, flags.invalid);
}

Git::Diff parse(const std::string& text, bool wordDiff = false) {
    return Git::Diff("file.txt", Content(text, false), wordDiff);
}

// The edited text differs in the last line alone. With nine of ten lines shared, git still pairs
// the two as a rename or copy, well above the half it asks for by default.
const std::string TenLines = "1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n";
const std::string TenLinesEdited = "1\n2\n3\n4\n5\n6\n7\n8\n9\nten\n";

// Leaves the file committed and unchanged, so a later write is the whole difference. A second call
// with the same name commits an edit, which the single-commit case relies on.
void commitFile(const GitSandbox& git, const std::string& name, const std::string& text) {
    git.write(name, text);
    git.git({"add", "--", name});
    git.git({"commit", "-q", "-m", "add " + name});
}

// The capture runs inside a repository made for that case alone. Its wordDiff must agree with the
// options given to git, since the parser is told the format.
struct CapturedCase {
    const char* name;
    // Builds the situation and returns git's diff output for one file.
    std::function<std::string(const GitSandbox&)> capture;
    bool wordDiff;
    Flags flags;
};

// Real output of the git command-line tool, captured from throw-away
// repositories, so the parser is held to what git actually prints.
TEST(DiffHeaderTest, ReadsTheHeadersGitWrites) {
    const CapturedCase cases[] = {
        {"modified",
         [](const GitSandbox& git) {
             commitFile(git, "a.txt", TenLines);
             git.write("a.txt", TenLinesEdited);
             return git.git({"--no-pager", "diff", "--", "a.txt"});
         },
         false, {false, false, false, false}},
        {"modified, with no context",
         [](const GitSandbox& git) {
             commitFile(git, "a.txt", TenLines);
             git.write("a.txt", TenLinesEdited);
             // Without context the hunk header shrinks to the changed line, "@@ -10 +10 @@", with
             // no line counts, and it has to be recognised in that form too.
             return git.git({"--no-pager", "diff", "--unified=0", "--", "a.txt"});
         },
         false, {false, false, false, false}},
        {"new file",
         [](const GitSandbox& git) {
             git.write("n.txt", "new\n");
             // A plain git diff says nothing about an untracked file, so it is added and the
             // staged diff is read.
             git.git({"add", "--", "n.txt"});
             return git.git({"--no-pager", "diff", "--staged", "--", "n.txt"});
         },
         false, {false, false, false, false}},
        {"deleted file",
         [](const GitSandbox& git) {
             commitFile(git, "d.txt", TenLines);
             git.git({"rm", "-q", "--", "d.txt"});
             return git.git({"--no-pager", "diff", "--staged", "--", "d.txt"});
         },
         false, {false, false, false, false}},
        {"mode change only",
         [](const GitSandbox& git) {
             commitFile(git, "run.sh", "echo hi\n");
             // The content stays the same, so git prints the old and new mode and no hunk.
             git.makeExecutable("run.sh");
             return git.git({"--no-pager", "diff", "--", "run.sh"});
         },
         false, {true, false, true, false}},
        {"mode change and hunk",
         [](const GitSandbox& git) {
             commitFile(git, "run.sh", TenLines);
             git.write("run.sh", TenLinesEdited);
             git.makeExecutable("run.sh");
             return git.git({"--no-pager", "diff", "--", "run.sh"});
         },
         false, {false, false, true, false}},
        {"binary file",
         [](const GitSandbox& git) {
             // The length is given because the text starts with a zero byte; as a plain C string
             // it would be empty. That zero byte is also what makes git treat the file as binary.
             commitFile(git, "b.bin", std::string("\0\1\2\3", 4));
             git.write("b.bin", std::string("\0\1\2\4", 4));
             return git.git({"--no-pager", "diff", "--", "b.bin"});
         },
         false, {false, true, false, false}},
        {"new binary file",
         [](const GitSandbox& git) {
             git.write("b.bin", std::string("\0\1\2\3", 4));
             git.git({"add", "--", "b.bin"});
             return git.git({"--no-pager", "diff", "--staged", "--", "b.bin"});
         },
         false, {false, true, false, false}},
        {"empty new file",
         [](const GitSandbox& git) {
             // With no content there is nothing to show in a hunk, so the header stands alone and
             // is still valid.
             git.write("empty.txt", "");
             git.git({"add", "--", "empty.txt"});
             return git.git({"--no-pager", "diff", "--staged", "--", "empty.txt"});
         },
         false, {true, false, false, false}},
        {"renamed",
         [](const GitSandbox& git) {
             commitFile(git, "old.txt", TenLines);
             git.git({"mv", "old.txt", "new.txt"});
             // No path is given: limited to one of the two names, git could not pair them and
             // would show a plain addition or deletion.
             return git.git({"--no-pager", "diff", "--staged"});
         },
         false, {true, false, false, false}},
        {"renamed and edited",
         [](const GitSandbox& git) {
             commitFile(git, "old.txt", TenLines);
             git.git({"mv", "old.txt", "new.txt"});
             git.write("new.txt", TenLinesEdited);
             // The edit is staged as well, because the staged diff reads the index and not the
             // working file.
             git.git({"add", "--", "new.txt"});
             return git.git({"--no-pager", "diff", "--staged"});
         },
         false, {false, false, false, false}},
        {"renamed with mode change",
         [](const GitSandbox& git) {
             commitFile(git, "old.sh", TenLines);
             git.git({"mv", "old.sh", "new.sh"});
             git.write("new.sh", TenLinesEdited);
             // Gives the longest header here. Below the first line come two mode lines, the
             // similarity, two rename lines, index, --- and +++, so the hunk header is the ninth
             // line, found because rename lines do not use up the window.
             git.makeExecutable("new.sh");
             git.git({"add", "--", "new.sh"});
             return git.git({"--no-pager", "diff", "--staged"});
         },
         false, {false, false, true, false}},
        {"copied",
         [](const GitSandbox& git) {
             commitFile(git, "source.txt", TenLines);
             git.write("copy.txt", TenLinesEdited);
             git.git({"add", "--", "copy.txt"});
             // The source is unchanged, and -C alone would look for sources among changed files.
             // The harder search takes in the rest, and both paths are named so that the source
             // stays in view.
             return git.git({"--no-pager", "diff", "--staged", "-C", "--find-copies-harder", "--",
                             "copy.txt", "source.txt"});
         },
         false, {false, false, false, false}},
        {"word-diff porcelain",
         [](const GitSandbox& git) {
             commitFile(git, "a.txt", TenLines);
             git.write("a.txt", TenLinesEdited);
             return git.git({"--no-pager", "diff", "--word-diff=porcelain", "--word-diff-regex=.",
                             "--", "a.txt"});
         },
         true, {false, false, false, false}},
        {"one file of a commit",
         [](const GitSandbox& git) {
             commitFile(git, "a.txt", TenLines);
             commitFile(git, "a.txt", TenLinesEdited);
             // --no-commit-id drops the line with the commit's hash that would come first, where
             // the parser needs "diff --git ".
             return git.git({"--no-pager", "diff-tree", "--root", "--no-commit-id", "-p", "HEAD",
                             "--", "a.txt"});
         },
         false, {false, false, false, false}},
        // git writes a section for each kind a path had: the empty file's
        // deletion is a header alone, the link's addition follows.
        {"empty file replaced by a link",
         [](const GitSandbox& git) {
             commitFile(git, "e", "");
             std::filesystem::remove(git.path("e"));
             std::filesystem::create_symlink("a.txt", git.path("e"));
             return git.git({"--no-pager", "diff", "HEAD", "--", "e"});
         },
         false, {false, false, false, false}},
        {"empty file replaced by a link, in words",
         [](const GitSandbox& git) {
             commitFile(git, "e", "");
             std::filesystem::remove(git.path("e"));
             std::filesystem::create_symlink("a.txt", git.path("e"));
             return git.git({"--no-pager", "diff", "HEAD", "--word-diff=porcelain", "--word-diff-regex=.",
                             "--", "e"});
         },
         true, {false, false, false, false}},
        {"an empty file's deletion, then a file under its name",
         [](const GitSandbox& git) {
             commitFile(git, "f", "");
             git.git({"rm", "-q", "--", "f"});
             std::filesystem::create_directories(git.path("f"));
             git.write("f/inner", "inner new\n");
             git.git({"add", "--", "f/inner"});
             // The path f matches both the deleted file and the new f/inner, so one output holds
             // two sections. The first has no hunk; the second does, and that decides headerOnly.
             return git.git({"--no-pager", "diff", "--staged", "--", "f"});
         },
         false, {false, false, false, false}},
        {"stash holding a renamed file",
         [](const GitSandbox& git) {
             commitFile(git, "old.txt", TenLines);
             git.git({"mv", "old.txt", "new.txt"});
             git.write("new.txt", TenLinesEdited);
             git.git({"add", "--", "new.txt"});
             git.git({"stash", "push", "-q"});
             // The push has put the working tree back to the commit, so the changes are read from
             // the newest stash entry.
             return git.git({"--no-pager", "stash", "show", "--patch", "--include-untracked",
                             "stash@{0}"});
         },
         false, {false, false, false, false}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new repository for each case, since many of them reuse names such as a.txt and run.sh.
        const GitSandbox git;
        const std::string output = c.capture(git);
        SCOPED_TRACE(output);
        // An empty output would mean that the situation was not produced; stopping here keeps that
        // apart from a parser failure.
        ASSERT_FALSE(output.empty());
        const Git::Diff diff("file", Content(output, false), c.wordDiff);
        EXPECT_EQ(diff.text, output);
        EXPECT_EQ(diff.wordDiff, c.wordDiff);
        expectFlags(diff, c.flags);
    }
}

struct TextCase {
    const char* name;
    std::string text;
    Flags flags;
};

// Both limits of the header search are tried here, along with first lines and header lines that
// must be refused. The blank matters in both markers: "diff --git" and "@@" without one after them
// are not recognised.
TEST(DiffHeaderTest, HeaderWindowAndMalformedTexts) {
    const std::string head = "diff --git a/f b/f\n";
    // The line numbers in the names take the diff --git line as 0. Five index lines, --- and +++
    // fill 1 to 7, so the hunk header on 8 is seen; a sixth index line moves it to 9 and
    // headerOnly stays true.
    const TextCase cases[] = {
        {"empty text", "", {true, false, false, true}},
        {"no blank after diff --git", "diff --git\n@@ -1 +1 @@\n", {true, false, false, true}},
        {"not a diff", "fatal: bad revision\n", {true, false, false, true}},
        {"header line of no known kind", head + "old mode 100644\nsomething else\n@@ -1 +1 @@\n",
         {true, false, true, true}},
        {"hunk header on line 8 is seen",
         head + "index 1..2\nindex 1..2\nindex 1..2\nindex 1..2\nindex 1..2\n--- a/f\n+++ b/f\n"
                "@@ -1 +1 @@\n",
         {false, false, false, false}},
        {"hunk header on line 9 is past the window",
         head + "index 1..2\nindex 1..2\nindex 1..2\nindex 1..2\nindex 1..2\nindex 1..2\n"
                "--- a/f\n+++ b/f\n@@ -1 +1 @@\n",
         {true, false, false, false}},
        {"garbage past the window is not looked at",
         head + "index 1..2\nindex 1..2\nindex 1..2\nindex 1..2\nindex 1..2\nindex 1..2\n"
                "index 1..2\nnonsense\n",
         {true, false, false, false}},
        {"new file, then binary marker",
         head + "new file mode 100644\nBinary files /dev/null and b/f differ\n",
         {false, true, false, false}},
        {"header only, lines run out", head + "index 1..2\n", {true, false, false, false}},
        {"hunk header needs its blank", head + "@@-1 +1 @@\n", {true, false, false, true}},
        // Rename lines do not use up the window, but only as many as git writes.
        {"endless rename lines count against the window",
         head + "rename from a\nrename from a\nrename from a\nrename from a\nrename from a\n"
                "rename from a\nrename from a\nrename from a\nrename from a\nrename from a\n"
                "rename from a\nrename from a\n@@ -1 +1 @@\n",
         {true, false, false, false}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Git::Diff diff = parse(c.text);
        // The text must come through unchanged for invalid input as well.
        EXPECT_EQ(diff.text, c.text);
        expectFlags(diff, c.flags);
    }
}

// Each capture of stderr is ended by reading it before the next begins, as GoogleTest allows one
// at a time. Comparing the whole output, not a part, is what proves a single report.
TEST(DiffHeaderTest, MalformedDiffKeepsItsTextAndReportsOnce) {
    testing::internal::CaptureStderr();
    const Git::Diff diff("f", Content(std::string("error: oops\nmore\n"), false), false);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Git::Diff::Diff(const string&, const Content&, bool)() wrong first line of diff ! "
              "[error: oops]\n");
    EXPECT_EQ(diff.file, "f");
    // The lines are split although the header was refused. The final line break does not add an
    // empty third line.
    EXPECT_EQ(diff.lines.size(), 2u);

    testing::internal::CaptureStderr();
    parse("diff --git a/f b/f\nwhat\n");
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Git::Diff::Diff(const string&, const Content&, bool)() diff header error!\n");

    // Empty text counts as invalid, as the table above expects, but is not reported.
    testing::internal::CaptureStderr();
    parse("");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");

    // git's own line for a conflict without a diff is expected: no report.
    testing::internal::CaptureStderr();
    const Git::Diff unmerged = parse("* Unmerged path a.txt\n");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_TRUE(unmerged.invalid);
}

// A text longer than the lines' offsets reach (a limit of a few bytes
// stands in for 4 GiB) is refused whole, never cut to a shorter diff; one
// at the limit is split as any other.
TEST(DiffHeaderTest, TextBeyondTheLinesLimitIsRefusedNotCut) {
    // 37 bytes in four lines of 19, 12, 3 and 3, line breaks included. A limit of 37 therefore
    // accepts it and 36 refuses it. Both calls hand over a copy, because the original is compared
    // afterwards.
    const std::string text = "diff --git a/f b/f\n@@ -1 +1 @@\n-a\n+b\n";
    const Git::Diff fits("f", Content::withLineLimit(std::string(text), text.size()), false);
    EXPECT_FALSE(fits.tooLarge);
    EXPECT_EQ(fits.lines.size(), 4u);
    EXPECT_EQ(fits.lines.back(), "+b");

    testing::internal::CaptureStderr();
    // Not const, because its content is moved out further down.
    Git::Diff refused("f", Content::withLineLimit(std::string(text), text.size() - 1), false);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_TRUE(refused.tooLarge);
    EXPECT_TRUE(refused.lines.empty());
    EXPECT_EQ(refused.text, text);
    // Too large is a state of its own, apart from malformed: the text is kept, the lines are empty
    // and nothing goes to stderr.
    EXPECT_FALSE(refused.invalid);

    // The refusal travels with a copy and a move, as the views take it.
    const Content copy(refused);
    EXPECT_TRUE(copy.tooLarge);
    // The cast picks the Content part of the diff as the source of the move. It comes after the
    // copy, which needs the object still whole.
    Content moved(std::move(static_cast<Content&>(refused)));
    EXPECT_TRUE(moved.tooLarge);

    // The same rule on the line splitter alone: "a\nb" is 3 bytes, so a limit of 2 gives false and
    // no lines, while 3 gives two lines, the last without a line break. A refusal does not stop
    // the object from being used again.
    ContentLines lines;
    EXPECT_FALSE(lines.assign("a\nb", 2));
    EXPECT_TRUE(lines.empty());
    EXPECT_TRUE(lines.assign("a\nb", 3));
    EXPECT_EQ(lines.size(), 2u);
}

} // namespace
