/*
 * Checks the file helpers and the Content class against real files in a temporary directory. The
 * fixture makes that directory reachable as "TestWork:", so a test can prepare and inspect files
 * by host path through dir while the helpers see platform paths. Reading covers prefixes, size
 * limits and failures; writing covers links, full disks and .gitignore rules. The Content tests
 * check how a text is split into views and that these views follow the text through copies and
 * moves.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string_view>

#include <standin/dos.h>

#include "AOS/Content.hpp"
#include "AOS/Dos/Library.hpp"
#include "AOS/FileUtils.hpp"
#include "support/FileSizeLimit.hpp"
#include "support/TemporaryDirectory.hpp"

namespace {

using Lines = std::vector<std::string>;
using ContentLineList = std::vector<std::string_view>;

// The result holds views into the content, so it may not outlive it.
ContentLineList linesOf(const Content& content) { return ContentLineList(content.lines.begin(), content.lines.end()); }

class FileUtilsTest : public testing::Test {
protected:
    // The assign is removed in TearDown, before the member dir is destroyed, so it does not point
    // at a directory that is gone.
    void SetUp() override { standin::addAssign("TestWork", dir.path()); }
    void TearDown() override { standin::removeAssign("TestWork"); }

    TemporaryDirectory dir;
};

TEST(FileUtilsPathTest, AddPathSeparator)
{
    // An empty path must stay empty: a lone "/" would name the parent directory in AmigaDOS. A
    // path that ends in a colon or slash is already complete.
    EXPECT_EQ(FileUtils::addPathSeparator(""), "");
    EXPECT_EQ(FileUtils::addPathSeparator("PROGDIR:"), "PROGDIR:");
    EXPECT_EQ(FileUtils::addPathSeparator("TestWork:a/"), "TestWork:a/");
    EXPECT_EQ(FileUtils::addPathSeparator("TestWork:a"), "TestWork:a/");
}

TEST_F(FileUtilsTest, ReadFileWithPrefixAndLimit)
{
    dir.write("two", "first\nsecond");
    dir.write("three", "aaaaaa\nbbbbbb\ncccccc\n");

    std::string text = "untouched";
    // A failed read leaves the caller's text alone, while a successful one replaces it.
    EXPECT_FALSE(FileUtils::readFile(text, "TestWork:missing", 0, ""));
    EXPECT_EQ(text, "untouched");

    // The prefix goes before each line, and the last line gains the line feed it lacks in the
    // file.
    ASSERT_TRUE(FileUtils::readFile(text, "TestWork:two", 0, "+"));
    EXPECT_EQ(text, "+first\n+second\n");

    // The second line brings the count past 10 (6 + 6 characters) and is still kept whole; the
    // third is dropped and the note follows after an empty line. A limit of 0 means no limit.
    ASSERT_TRUE(FileUtils::readFile(text, "TestWork:three", 10, ""));
    EXPECT_EQ(text, "aaaaaa\nbbbbbb\n\n[... file limited to 10 bytes]");
    ASSERT_TRUE(FileUtils::readFile(text, "TestWork:three", 0, ""));
    EXPECT_EQ(text, "aaaaaa\nbbbbbb\ncccccc\n");
    // 18 is three lines of six characters without their line feeds; the file itself has 21 bytes.
    ASSERT_TRUE(FileUtils::readFile(text, "TestWork:three", 18, ""));
    EXPECT_EQ(text, "aaaaaa\nbbbbbb\ncccccc\n");  // exactly at the limit is not past it

    EXPECT_EQ(FileUtils::readTextFile("TestWork:two", 0, ""), "first\nsecond\n");
    // The message comes back in place of the contents, so a caller that must tell the two apart
    // needs readFile and its result.
    EXPECT_EQ(FileUtils::readTextFile("TestWork:missing", 0, ""), "Error opening file: TestWork:missing");
}

TEST_F(FileUtilsTest, ReadLinesWithPrefixAndLimit)
{
    dir.write("three", "aaaaaa\nbbbbbb\ncccccc");
    // Unlike readFile, the line that would pass the limit is left out. The closing note carries no
    // prefix.
    EXPECT_EQ(FileUtils::readLines("TestWork:three", 10, "-"), (Lines{"-aaaaaa", "[... file limited to 10 bytes]"}));
    EXPECT_EQ(FileUtils::readLines("TestWork:three", 0, ""), (Lines{"aaaaaa", "bbbbbb", "cccccc"}));
    EXPECT_EQ(FileUtils::readLines("TestWork:missing", 0, ""), Lines{});
}

TEST_F(FileUtilsTest, DrawerCannotBeReadAsAFile)
{
    // An untracked drawer previewed as a new file must report the failure,
    // not pass for an empty file.
    dir.makeDirectory("drawer");
    std::string text = "untouched";
    EXPECT_FALSE(FileUtils::readFile(text, "TestWork:drawer", 0, ""));
    EXPECT_EQ(text, "untouched");
    // The "+" is not put before the message, so the failure does not look like an added line.
    EXPECT_EQ(FileUtils::readTextFile("TestWork:drawer", 0, "+"), "Error opening file: TestWork:drawer");
    EXPECT_EQ(FileUtils::readLines("TestWork:drawer", 0, ""), Lines{});
}

TEST_F(FileUtilsTest, PlatformPathsReachTheHostFile)
{
    // PROGDIR: is no relative host directory: the streams open the host
    // path the platform gives for it.
    dir.makeDirectory("settings");
    standin::setProgramDirectory(dir.path());
    EXPECT_TRUE(FileUtils::writeNewFile("PROGDIR:settings/x.json", "{}"));
    EXPECT_EQ(dir.read("settings/x.json"), "{}");
    // The device name is matched without regard to case. The line feed at the end comes from
    // reading; the file holds just the two braces.
    EXPECT_EQ(FileUtils::readTextFile("progdir:settings/x.json", 0, ""), "{}\n");
    // A host directory of this literal name would show that the path had been used without
    // translation.
    EXPECT_FALSE(std::filesystem::exists("PROGDIR:settings"));
}

// A new file only: an entry already there, a link to nothing too, is never
// truncated or written through; failures say so.
TEST_F(FileUtilsTest, WriteNewFileMakesOnlyNewFilesAndReportsFailures)
{
    dir.write("old", "a longer old text");
    // The target does not exist, so a write through the link would create it; the check below on
    // "target" would notice.
    std::filesystem::create_symlink(dir.file("target"), dir.file("link"));
    EXPECT_TRUE(FileUtils::writeNewFile("TestWork:new", "new"));
    EXPECT_EQ(dir.read("new"), "new");
    EXPECT_FALSE(FileUtils::writeNewFile("TestWork:old", "x"));
    EXPECT_EQ(dir.read("old"), "a longer old text");
    EXPECT_FALSE(FileUtils::writeNewFile("TestWork:link", "x"));
    EXPECT_FALSE(std::filesystem::exists(dir.file("target")));
    // A missing parent drawer is an error and is not created on the way.
    EXPECT_FALSE(FileUtils::writeNewFile("TestWork:missing/file", "x"));
    EXPECT_FALSE(std::filesystem::exists(dir.file("missing")));
    const FileSizeLimit full(4096);
    // 64 KiB cannot fit under the limit of 4096 bytes, so the write breaks off and must be
    // reported as false.
    EXPECT_FALSE(FileUtils::writeNewFile("TestWork:large", std::string(64 * 1024, 'x')));
}

TEST_F(FileUtilsTest, AppendPathsToGitIgnore)
{
    const std::string repo = FileUtils::addPathSeparator("TestWork:");

    // No .gitignore: none is made.
    EXPECT_FALSE(FileUtils::appendPathsToGitIgnore(repo, Lines{"build/"}));
    EXPECT_FALSE(std::filesystem::exists(dir.file(".gitignore")));

    dir.write(".gitignore", "*.o");
    // The old last rule has no line feed and must get one first, or the result would be "*.o/x".
    // Empty and blank entries are skipped. Each path gets a leading slash, which ties the pattern
    // to the directory of the .gitignore.
    EXPECT_TRUE(FileUtils::appendPathsToGitIgnore(repo, Lines{"x", "", "  ", "d/y"}));
    EXPECT_EQ(dir.read(".gitignore"), "*.o\n/x\n/d/y\n");
    // An empty list leaves nothing to do and counts as success.
    EXPECT_TRUE(FileUtils::appendPathsToGitIgnore(repo, Lines{}));
    // A path with a line break is no pattern: nothing is written.
    EXPECT_FALSE(FileUtils::appendPathsToGitIgnore(repo, Lines{"z", "a\nb"}));
    // "z" would be a valid entry by itself but is not written either: one bad path refuses the
    // whole list.
    EXPECT_EQ(dir.read(".gitignore"), "*.o\n/x\n/d/y\n");
}

// The rules are written whole beside the file and swapped in: an append
// that fails half-way (as on a full disk) leaves every old rule and says
// why; a link is never written through.
TEST_F(FileUtilsTest, AFailedGitIgnoreWriteLeavesTheOldRulesWhole)
{
    const std::string repo = "TestWork:";
    // 6005 bytes, more than the limit of 4096 set below, so the new copy cannot be completed.
    const std::string rules = std::string(6000, '#') + "\n*.o\n";
    dir.write(".gitignore", rules);
    std::string reason;
    // Starts as true so that the false checked later must come from the call.
    bool appended = true;
    {
        // The limit lives in its own block and is lifted before the results are examined.
        const FileSizeLimit full(4096);
        appended = FileUtils::appendPathsToGitIgnore(repo, Lines{"build/"}, reason);
    }
    EXPECT_FALSE(appended);
    EXPECT_EQ(reason, "TestWork:.gitignore: disk is full");
    EXPECT_EQ(dir.read(".gitignore"), rules);
    // The one entry left is .gitignore itself; the unfinished copy beside it must have been
    // removed.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1) << "no new file is left";

    std::filesystem::remove(dir.file(".gitignore"));
    dir.write("theirs", "x\n");
    // This link leads to an existing file, and it is refused all the same; the unchanged "theirs"
    // proves that nothing went through it.
    std::filesystem::create_symlink("theirs", dir.file(".gitignore"));
    EXPECT_FALSE(FileUtils::appendExtensionToGitIgnore(repo, "log", reason));
    EXPECT_EQ(reason, "TestWork:.gitignore is a symbolic link: it is neither read nor written");
    EXPECT_EQ(dir.read("theirs"), "x\n");
}

// A stored file of the user's is never written through a link at its name,
// dangling or not, nor over another kind of object.
TEST_F(FileUtilsTest, StoreFileWritesOnlyAPlainFile)
{
    std::string reason;
    EXPECT_TRUE(FileUtils::storeFile("TestWork:new.txt", "one", reason));
    // Storing again replaces the contents, where writeNewFile would refuse.
    EXPECT_TRUE(FileUtils::storeFile("TestWork:new.txt", "two", reason));
    EXPECT_EQ(dir.read("new.txt"), "two");
    // The drawer "outside" does not exist either, so neither it nor the file may appear.
    std::filesystem::create_symlink("outside/created.txt", dir.file("dangling"));
    EXPECT_FALSE(FileUtils::storeFile("TestWork:dangling", "x", reason));
    EXPECT_EQ(reason, "TestWork:dangling: object is soft link");
    EXPECT_FALSE(std::filesystem::exists(dir.file("outside")));
    dir.makeDirectory("drawer");
    EXPECT_FALSE(FileUtils::storeFile("TestWork:drawer", "x", reason));
    EXPECT_EQ(reason, "TestWork:drawer: object is not of required type");
}

TEST_F(FileUtilsTest, DirectoryAndRepositoryTests)
{
    dir.makeDirectory("repo/.git");
    dir.makeDirectory("fake");
    // Git also knows .git as a file that points elsewhere, but isGitRepository wants a drawer of
    // that name, so this one is turned down.
    dir.write("fake/.git", "gitdir: elsewhere\n");
    dir.makeDirectory("empty");
    dir.write("file", "x");

    EXPECT_TRUE(FileUtils::isGitRepository("TestWork:repo"));
    // The second form takes a name and the directory it lies in.
    EXPECT_TRUE(FileUtils::isGitRepository("repo", "TestWork:"));
    EXPECT_FALSE(FileUtils::isGitRepository("TestWork:fake"));
    EXPECT_FALSE(FileUtils::isGitRepository("TestWork:missing"));
    EXPECT_FALSE(FileUtils::isGitRepository("TestWork:file"));

    struct Case {
        std::string path;
        bool isDirectory, isMissingOrEmpty;
    };
    // A missing path counts as missing or empty, a plain file does not, even though neither is a
    // directory.
    const Case cases[] = {
        {"TestWork:repo", true, false},
        {"TestWork:empty", true, true},
        {"TestWork:file", false, false},
        {"TestWork:missing", false, true},
    };
    for (const auto& c : cases) {
        // The helpers take the path by reference and may fill it in, so each case works on a copy;
        // a path that is not empty must come back unchanged.
        std::string path = c.path;
        EXPECT_EQ(FileUtils::isDirectory(path), c.isDirectory) << c.path;
        EXPECT_EQ(FileUtils::isMissingOrEmptyDirectory(path), c.isMissingOrEmpty) << c.path;
        EXPECT_EQ(path, c.path);
    }
}

TEST_F(FileUtilsTest, EmptyPathMeansTheCurrentDirectory)
{
    std::string path;
    // Asking about an empty path also writes the name of the current directory into the variable.
    EXPECT_TRUE(FileUtils::isDirectory(path));
    EXPECT_EQ(path, AOS::Dos::Library::GetCurrentDirName());
    EXPECT_FALSE(path.empty());

    std::string other;
    // The answer depends on where the tests run, so just the filled-in path is compared.
    FileUtils::isMissingOrEmptyDirectory(other);
    EXPECT_EQ(other, path);
}

TEST(ContentTest, SplitsLines)
{
    struct Case {
        std::string text;
        bool asNewFile;
        ContentLineList lines;
    };
    // As a new file, a text gets a hunk header with its line count and a "+" on each line; an
    // empty text gives the header with a count of 0. A line feed ends a line rather than
    // separating two, so "a\n\n" is "a" and "", with no third line. Zero bytes and carriage
    // returns stay in the line, which is why that case states its length of 6.
    const Case cases[] = {
        {"", true, {"@@ -0,0 +1,0 @@"}},
        {"", false, {}},
        {"a\nb\n", true, {"@@ -0,0 +1,2 @@", "+a", "+b"}},
        {"a\n\nb", false, {"a", "", "b"}},
        {"a\n\nb", true, {"@@ -0,0 +1,3 @@", "+a", "+", "+b"}},
        {"\n", false, {""}},
        {"a\n\n", false, {"a", ""}},
        {"\n\nb\n", true, {"@@ -0,0 +1,3 @@", "+", "+", "+b"}},
        {std::string("a\0b\r\nc", 6), false, {std::string_view("a\0b\r", 4), "c"}},
    };
    for (const auto& c : cases) {
        const Content copied(c.text, c.asNewFile);
        EXPECT_EQ(copied.text, c.text);
        EXPECT_EQ(linesOf(copied), c.lines) << c.text;
        // The same case is run through a moved string, as the views must be made on the text in
        // its final place.
        std::string moved = c.text;
        const Content fromMoved(std::move(moved), c.asNewFile);
        EXPECT_EQ(fromMoved.text, c.text);
        EXPECT_EQ(linesOf(fromMoved), c.lines);
    }
    const Content empty;
    EXPECT_TRUE(empty.text.empty());
    EXPECT_TRUE(empty.lines.empty());
}

// The lines of a content are views: a copy or a move must show them from
// its own text, also a short text held inside the string, once the
// original is gone.
TEST(ContentTest, CopiesAndMovesShowTheLinesOfTheirOwnText)
{
    std::string longText;
    // Fifty lines are too long for the buffer inside a string object, so the text lies on the
    // heap; "a\nb" covers the short case, where moving the string changes the address of its
    // characters.
    for (int i = 0; i < 50; ++i) {
        longText += "line " + std::to_string(i) + "\n";
    }
    for (const std::string& text : {std::string("a\nb"), longText}) {
        for (const bool asNewFile : {false, true}) {
            // Copied into strings because the model is destroyed when the lambda returns, and
            // views into it would dangle.
            const std::vector<std::string> expected = [&] {
                const Content model(text, asNewFile);
                return std::vector<std::string>(model.lines.begin(), model.lines.end());
            }();
            // Held by pointer so that it can be destroyed before the checks; a view still pointing
            // into it would then be caught.
            auto original = std::make_unique<Content>(text, asNewFile);
            const Content copied(*original);
            // Begins with another text and the opposite mode, so leftovers from before the
            // assignment would show up.
            Content assigned(std::string("x\ny"), !asNewFile);
            assigned = *original;
            Content moveAssigned;
            moveAssigned = Content(text, asNewFile);
            Content selfAssigned(text, asNewFile);
            // Assigning an object to itself must neither lose the text nor leave views on a
            // replaced buffer.
            selfAssigned = *&selfAssigned;
            // Must come after the copies above, since moving empties the original.
            const Content moved(std::move(*original));
            EXPECT_TRUE(original->lines.empty());
            original.reset();
            for (const Content* content :
                 std::initializer_list<const Content*>{&copied, &assigned, &moveAssigned, &selfAssigned, &moved}) {
                EXPECT_EQ(content->text, text);
                EXPECT_EQ(std::vector<std::string>(content->lines.begin(), content->lines.end()), expected)
                    << text << asNewFile;
                // Lines of a new file carry a "+" and a header that are not in the text, so the
                // address check applies to the plain mode alone.
                if (!asNewFile) {
                    for (const std::string_view line : content->lines) {
                        EXPECT_TRUE(line.data() >= content->text.data() &&
                                    line.data() + line.size() <= content->text.data() + content->text.size());
                    }
                }
            }
        }
    }
}

TEST_F(FileUtilsTest, ContentReadsAFile)
{
    dir.write("new.txt", "one\ntwo");
    // This constructor reads the file as readFile does: 0 sets no limit, and the last line gains
    // its line feed. The "+" marks appear in the lines and not in the text.
    const Content content("TestWork:new.txt", ULONG{0}, true);
    EXPECT_EQ(content.text, "one\ntwo\n");
    EXPECT_EQ(linesOf(content), (ContentLineList{"@@ -0,0 +1,2 @@", "+one", "+two"}));
}

}  // namespace
