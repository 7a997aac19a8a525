/*
 * Checks the program's text tables against fixed expectations: how many entries each holds, what
 * chosen entries say, that escape codes are real bytes, and that the place-holders fill in order.
 * The expectations sit in two arrays, one row per table and one row per quoted entry, and the
 * tests loop over them, so most changes to the texts mean editing an array rather than a test. A
 * global test environment sets the program directory before the first test, since the README
 * address among the messages depends on it. The last test compares that stored address with one
 * worked out on demand.
 */
#include <gtest/gtest.h>

#include "Core/Text.hpp"

#include "AOS/SafeFormat.hpp"

#include <standin/dos.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// The README address is fixed when the messages are first read, so PROGDIR:
// must be the build's program directory before any test reads a table.
class ProgramDirectory : public ::testing::Environment
{
public:
    // GoogleTest calls this once before the first test of a run. The directory has to be set
    // before the read below, because that read fixes the address.
    void SetUp() override
    {
        standin::setProgramDirectory(QUILLMERE_PROGRAM_DIR);
        // Read now: a test of this program that points PROGDIR: elsewhere
        // may be the first to read the messages otherwise.
        static_cast<void>(Text::Messages[61]);
    }
};

// The initializer registers the environment during static initialization, before main can start
// the tests. GoogleTest takes ownership of the object, so nothing here deletes it. The variable
// exists just to have the call made, hence maybe_unused.
[[maybe_unused]] ::testing::Environment* const programDirectory =
    ::testing::AddGlobalTestEnvironment(new ProgramDirectory);

// One row per table, shared by the size check, the backslash scan and the place-holder test.
struct TableSize
{
    // Only the address is kept, so filling the array during static initialization reads no text
    // and cannot fix the README address too early.
    const Text::StringTable* table;
    const char* name;
    // Expected number of entries. Indexes run from 0 to size - 1, so 18 for Errors makes 17 its
    // last valid index.
    std::size_t size;
};

// A new table needs a row here, or the loops below pass it by without a failure. When an entry is
// added to a table, its size here changes too, and so may the out-of-range indexes and the count
// of filled texts further down.
const TableSize AllTextTables[] = {
    {&Text::Errors, "Errors", 18},   {&Text::Tooltips, "Tooltips", 33},
    {&Text::Labels, "Labels", 268},  {&Text::Messages, "Messages", 69},
    {&Text::Placeholders, "Placeholders", 16},
};

TEST(TextTables, HaveTheirSizes)
{
    // EXPECT rather than ASSERT lets the loop go on, so one run reports all the tables whose size
    // is off.
    for (const TableSize& t : AllTextTables)
        EXPECT_EQ(t.table->size(), t.size) << t.name;
}

// Ties one index to the exact text expected there. The table's name is carried along because the
// pointer alone would tell a reader of the failure nothing.
struct QuotedEntry
{
    const Text::StringTable* table;
    const char* tableName;
    // Counted from zero, as in the table's own operator[].
    std::size_t index;
    // Written with octal escapes, which take at most three digits: "\0338" is the escape byte
    // followed by the character 8, not one longer code. That is why these literals need no
    // splitting, unlike the hexadecimal ones further down.
    const char* text;
};

// Entries that the views name by number, with the text they expect there:
// a table that gains, loses or moves an entry fails here.
const QuotedEntry QuotedEntries[] = {
    {&Text::Errors, "Errors", 0, "Undefined Error!"},
    {&Text::Errors, "Errors", 1, "Add repository failed!"},
    {&Text::Errors, "Errors", 2, "Create repository failed!"},
    {&Text::Errors, "Errors", 3, "Clone repository failed!"},
    {&Text::Errors, "Errors", 5, "Add repository '{}' failed!"},
    {&Text::Errors, "Errors", 6, "Can't quit now!\nSome asl popups are opened!"},
    {&Text::Errors, "Errors", 7, "Missing (or empty) commit message!"},
    {&Text::Errors, "Errors", 8, "Can't launch browser."},
    {&Text::Errors, "Errors", 9, ".gitignore update failed!"},
    {&Text::Errors, "Errors", 13, "Operation failed!"},
    {&Text::Errors, "Errors", 14, "No file(s) selected."},
    {&Text::Errors, "Errors", 15, "Lock path \0338{}\0332 failed!"},
    {&Text::Errors, "Errors", 16, "Can't find {}\nIt was last seen at {}."},
    {&Text::Tooltips, "Tooltips", 0, "Stage selected files"},
    {&Text::Tooltips, "Tooltips", 1, "Unstage selected files"},
    {&Text::Tooltips, "Tooltips", 2, "Other actions for all or selected files"},
    {&Text::Tooltips, "Tooltips", 3, "Actions on this commit"},
    {&Text::Tooltips, "Tooltips", 13, "case sensitive pattern to filtrate git subcommands"},
    {&Text::Tooltips, "Tooltips", 18, "Check this box to automatically create an initial commit when the repository is initialized. This initial commit typically includes all the files present in the repository at the time of creation (like .gitignore, README.md, LICENSE). Unchecking this option will leave the repository without any initial commit, allowing you to manually add files and commit them later."},
    {&Text::Tooltips, "Tooltips", 19, "Undo last commit"},
    {&Text::Tooltips, "Tooltips", 20, "Last commit message"},
    {&Text::Tooltips, "Tooltips", 21, "Clear all"},
    {&Text::Tooltips, "Tooltips", 22, "Delete selected"},
    {&Text::Labels, "Labels", 3, "\033u\0338Staged Changes"},
    {&Text::Labels, "Labels", 4, "\033u\0338Changes"},
    {&Text::Labels, "Labels", 8, "Scan for Local Repositories..."},
    {&Text::Labels, "Labels", 9, "Add local repository..."},
    {&Text::Labels, "Labels", 10, "_Add Repository"},
    {&Text::Labels, "Labels", 11, "Create new repository..."},
    {&Text::Labels, "Labels", 12, "_Create Repository"},
    {&Text::Labels, "Labels", 13, "Initialize this repository with the README file"},
    {&Text::Labels, "Labels", 14, ".gitignore template"},
    {&Text::Labels, "Labels", 15, "License"},
    {&Text::Labels, "Labels", 16, "Do initial commit"},
    {&Text::Labels, "Labels", 19, "Clone repository..."},
    {&Text::Labels, "Labels", 20, "_Clone Repository"},
    {&Text::Labels, "Labels", 21, "Scan For Local Repositories..."},
    {&Text::Labels, "Labels", 23, "_Add Repositories"},
    {&Text::Labels, "Labels", 29, "\033rLocal path"},
    {&Text::Labels, "Labels", 30, "\033rName"},
    {&Text::Labels, "Labels", 32, "\033rRepository URL"},
    {&Text::Labels, "Labels", 33, "\033rRepository final path"},
    {&Text::Labels, "Labels", 36, "\033cCommit to"},
    {&Text::Labels, "Labels", 40, "Stage"},
    {&Text::Labels, "Labels", 41, "Unstage"},
    {&Text::Labels, "Labels", 42, "Stash..."},
    {&Text::Labels, "Labels", 43, "Stash All Files..."},
    {&Text::Labels, "Labels", 59, "..."},
    {&Text::Labels, "Labels", 63, "Undo"},
    {&Text::Labels, "Labels", 68, "Scan"},
    {&Text::Labels, "Labels", 82, "Ignore Files (add to .gitignore)"},
    {&Text::Labels, "Labels", 84, "Discard Changes..."},
    {&Text::Labels, "Labels", 85, "Stage All Changes"},
    {&Text::Labels, "Labels", 86, "Unstage All Changes"},
    {&Text::Labels, "Labels", 87, "Discard All Changes"},
    {&Text::Labels, "Labels", 88, "Checkout This Commit"},
    {&Text::Labels, "Labels", 89, "Copy SHA Hash"},
    {&Text::Labels, "Labels", 90, "Copy Message"},
    {&Text::Labels, "Labels", 91, "Copy Author"},
    {&Text::Labels, "Labels", 92, "Committed {}"},
    {&Text::Labels, "Labels", 93, "Commit Message"},
    {&Text::Labels, "Labels", 100, "Raw"},
    {&Text::Labels, "Labels", 101, "Context Raw"},
    {&Text::Labels, "Labels", 102, "Unified Simple"},
    {&Text::Labels, "Labels", 103, "Unified"},
    {&Text::Labels, "Labels", 104, "Split"},
    {&Text::Labels, "Labels", 160, "Git Help"},
    {&Text::Labels, "Labels", 170, "Select existing branch to create new branch from."},
    {&Text::Labels, "Labels", 192, "Select .gitignore template..."},
    {&Text::Labels, "Labels", 234, "Ignore File (add to .gitignore)..."},
    {&Text::Labels, "Labels", 235, "File(s) to add to .gitignore"},
    {&Text::Labels, "Labels", 236, "_Ignore Files"},
    {&Text::Labels, "Labels", 241, "Open in Editor"},
    {&Text::Labels, "Labels", 242, "Show in Ambient"},
    {&Text::Labels, "Labels", 243, "View on {}"},
    {&Text::Labels, "Labels", 244, "View Stash"},
    {&Text::Labels, "Labels", 250, "_Delete|_Cancel"},
    {&Text::Labels, "Labels", 252, "_Back"},
    {&Text::Labels, "Labels", 253, "_Ok"},
    {&Text::Labels, "Labels", 254, "_Cancel"},
    {&Text::Labels, "Labels", 255, "_Discard Changes|_Cancel"},
    {&Text::Labels, "Labels", 262, "Discard All {} Files|Discard {} Tracked File(s)|_Cancel"},
    {&Text::Labels, "Labels", 264, "_Delete Files|_Cancel"},
    {&Text::Messages, "Messages", 0, "\033cNo file selected."},
    {&Text::Messages, "Messages", 2, "\033cLoading ..."},
    {&Text::Messages, "Messages", 3, "\033cNo repository selected."},
    {&Text::Messages, "Messages", 4, "\033l\0338No local changes"},
    {&Text::Messages, "Messages", 5, "There are no uncommitted changes in this repository.\nHere are some suggestions for what to do next."},
    {&Text::Messages, "Messages", 6, "\033cThe file is empty."},
    {&Text::Messages, "Messages", 7, "\033cThe file is binary."},
    {&Text::Messages, "Messages", 8, "\033cNo content changes found."},
    {&Text::Messages, "Messages", 9, "-"},
    {&Text::Messages, "Messages", 10, "-"},
    {&Text::Messages, "Messages", 11, "\0338This path is not valid."},
    {&Text::Messages, "Messages", 12, "No git subcommand selected."},
    {&Text::Messages, "Messages", 13, "\0338No help for selected git subcommand!"},
    {&Text::Messages, "Messages", 14, "Valid path."},
    {&Text::Messages, "Messages", 15, "Valid url."},
    {&Text::Messages, "Messages", 17, "\033lAre you sure you want to discard all changes in this file?\n\n\0338{}"},
    {&Text::Messages, "Messages", 18, "\033lAre you sure you want to \033P[F01010]DELETE\0332 this file?\n\n\0338{}\n\n\0332This file will be \033P[F01010]FOREVER LOST\0332 if you proceed.\n "},
    {&Text::Messages, "Messages", 19, "There are \0338{}\0332 untracked files which will be \033P[F01010]DELETED FROM DISK\0332 if discarded.\nThis is \033P[F01010]IRREVERSIBLE\0332, your current working set will be \033P[F01010]FOREVER LOST\0332."},
    {&Text::Messages, "Messages", 20, "There is \0338one \0332 untracked file (\0338{}\0332) which will be \033P[F01010]DELETED FROM DISK\0332 if discarded.\nThis is \033P[F01010]IRREVERSIBLE\0332, your current working set will be \033P[F01010]FOREVER LOST\0332."},
    {&Text::Messages, "Messages", 21, "\033lAre you sure you want to discard ALL changes in \0338{}\0332 file(s)?\nThis is \033P[F01010]IRREVERSIBLE\0332!\nYour current working set will be \033P[F01010]FOREVER LOST\0332 if you proceed."},
    {&Text::Messages, "Messages", 22, "\033lAre you sure you want to DELETE \0338{}\0332 files?\nThis is \033P[F01010]IRREVERSIBLE\0332!\nThese files will be \033P[F01010]FOREVER LOST\0332 if you proceed."},
    {&Text::Messages, "Messages", 24, "No stash selected."},
    {&Text::Messages, "Messages", 25, "Empty stash."},
    {&Text::Messages, "Messages", 34, "\033cNo history."},
    {&Text::Messages, "Messages", 35, "\033cNo commit selected."},
    {&Text::Messages, "Messages", 36, "-"},
    {&Text::Messages, "Messages", 37, "Valid repository name."},
    {&Text::Messages, "Messages", 40, "This directory appears to be Git repository. Would you like to \0338add this repository\0332 instead?"},
    {&Text::Messages, "Messages", 41, "Valid path to repository."},
    {&Text::Messages, "Messages", 42, "\0338This directory does not appear to be a Git repository."},
    {&Text::Messages, "Messages", 43, "Please select a directory with repository..."},
    {&Text::Messages, "Messages", 44, "Please select a root path for repository..."},
    {&Text::Messages, "Messages", 45, "\033cSuch repository with given path:\n\n\0338{}\n\n\0332already exists on the list!"},
    {&Text::Messages, "Messages", 46, "Now new repositories found."},
    {&Text::Messages, "Messages", 47, "Found {} new repositories."},
    {&Text::Messages, "Messages", 48, "\0338This url seems to be invalid."},
    {&Text::Messages, "Messages", 49, "\0338This directory contains files or is invalid. Git can only clone to empty directory."},
    {&Text::Messages, "Messages", 50, "Please select root path to scan for repositories..."},
    {&Text::Messages, "Messages", 54, "Open the repository in external editor"},
    {&Text::Messages, "Messages", 55, "View the files of your repository in Ambient"},
    {&Text::Messages, "Messages", 56, "Open the repository page on {} in browser"},
    {&Text::Messages, "Messages", 57, "\0338View your stashed changes"},
    {&Text::Messages, "Messages", 58, "You have {} change(s) in progress that you have not yet committed."},
    {&Text::Messages, "Messages", 63, "Can't open url. Missing: openurl.library"},
    {&Text::Messages, "Messages", 64, "Not a GitHub/GitLab/Bitbucket repository!"},
    {&Text::Messages, "Messages", 66, ".gitignore updated"},
    {&Text::Placeholders, "Placeholders", 0, "repository path"},
    {&Text::Placeholders, "Placeholders", 1, "path"},
    {&Text::Placeholders, "Placeholders", 2, "Commit message (required)"},
    {&Text::Placeholders, "Placeholders", 4, "local path where to create repository directory"},
    {&Text::Placeholders, "Placeholders", 5, "Url to repository"},
    {&Text::Placeholders, "Placeholders", 6, "pattern"},
};

// An index past the end of a shortened table throws std::out_of_range instead of giving a
// mismatch, which ends this test at that row. A size failure in HaveTheirSizes is then the better
// place to start looking.
TEST(TextTables, EntriesNamedByNumberHoldTheirTexts)
{
    // The message is built to read like the expression in the code, for example Text::Labels[59],
    // so the entry can be searched for directly.
    for (const QuotedEntry& q : QuotedEntries)
        EXPECT_EQ((*q.table)[q.index], q.text) << "Text::" << q.tableName << "[" << q.index << "]";
}

// Pins the byte form of the escapes, first on two known entries and then by looking for a
// backslash in the whole of each listed table. A backslash left in a text would mean an escape or
// line break had been stored as its source spelling, and it would reach the screen as plain
// characters.
TEST(TextTables, EscapeSequencesAreTheEscapeByte)
{
    const std::string& noStash = Text::Messages[23];
    // Has to be an ASSERT: the next lines index the first two characters, and a shorter text must
    // stop the test before them.
    ASSERT_GE(noStash.size(), 2u);
    EXPECT_EQ(noStash[0], '\x1b');
    EXPECT_EQ(noStash[1], 'c');
    // The literal is split because a hexadecimal escape takes in as many hex digits as follow, and
    // c is one: "\x1bc" would be read as a single code.
    EXPECT_EQ(noStash, "\x1b" "cNo stash.");
    // A digit after the escape stays a character of its own.
    EXPECT_EQ(Text::Errors[15], "Lock path \x1b" "8{}\x1b" "2 failed!");

    // No table keeps a written-out escape or line break.
    for (const TableSize& t : AllTextTables)
        for (std::size_t i = 0; i < t.table->size(); ++i)
            EXPECT_EQ((*t.table)[i].find('\\'), std::string::npos) << t.name << "[" << i << "]";
}

// One string holds a whole row of choices with a bar between them: "_Check Again|_Remove|_Cancel"
// is three. A lost or added bar would change the number of choices, and a changed order would
// change which one a given position means.
TEST(TextTables, RequesterGadgetRows)
{
    EXPECT_EQ(Text::Labels[253], "_Ok");
    EXPECT_EQ(Text::Labels[245], "_Yes|_No");
    EXPECT_EQ(Text::Labels[258], "_Check Again|_Remove|_Cancel");
    // This entry uses a printf conversion instead of {}, so it expects a long argument, and the
    // place-holder test below does not count it.
    EXPECT_EQ(Text::Labels[205], "%ld lines");
}

// Tests both sides of the bound. 18 and 268 equal the sizes of Errors and Labels, so they are the
// first invalid indexes, while 15 is the last valid one of the 16 placeholders.
TEST(TextTables, IndexOutOfRangeThrows)
{
    EXPECT_THROW(Text::Errors[18], std::out_of_range);
    EXPECT_THROW(Text::Labels[268], std::out_of_range);
    EXPECT_NO_THROW(Text::Placeholders[15]);
}

// Checks finished sentences, where a wrong order of arguments would show. The first argument goes
// to the first {}, the second to the next.
TEST(TextTables, FilledWithSafeFormat)
{
    EXPECT_EQ(safeFormat(Text::Errors[5], "my repo"), "Add repository 'my repo' failed!");
    EXPECT_EQ(safeFormat(Text::Errors[16], "work", "DH0:work"), "Can't find work\nIt was last seen at DH0:work.");
    // The numbers are passed as strings. With "5" and "3" the first choice speaks of all files and
    // the second of the tracked ones; swapped arguments would still fill the text but fail here.
    EXPECT_EQ(safeFormat(Text::Labels[262], "5", "3"),
              "Discard All 5 Files|Discard 3 Tracked File(s)|_Cancel");
    // Labels[152] and Messages[65] have no row in the quoted entries, so these two lines are what
    // holds their wording and their position in the tables.
    EXPECT_EQ(safeFormat(Text::Labels[152], "Pull Request", "GitHub"), "Create Pull Request on GitHub");
    EXPECT_EQ(safeFormat(Text::Messages[65], "main", "local"), "'main' is the local repository!");
}

// Every text with place-holders fills completely, in order.
TEST(TextTables, EveryPlaceHolderFills)
{
    // The markers differ from each other so that each can be found in the result, and none
    // contains {}, which would upset the check for place-holders left over.
    const std::vector<std::string> args = {"<a0>", "<a1>", "<a2>"};
    // Counts the texts that went through the checks, so that the test cannot pass by finding
    // nothing to fill.
    std::size_t filledTexts = 0;
    for (const TableSize& t : AllTextTables) {
        for (std::size_t i = 0; i < t.table->size(); ++i) {
            const std::string& text = (*t.table)[i];
            std::size_t count = 0;
            // Steps past both characters of a match before searching again, so "{}{}" is counted
            // as two, at 0 and 2.
            for (auto p = text.find("{}"); p != std::string::npos; p = text.find("{}", p + 2))
                ++count;
            if (count == 0)
                continue;
            // The call below can supply one or two arguments. A text with three place-holders
            // stops the test here, and that call then needs a further case.
            ASSERT_LE(count, 2u) << t.name << "[" << i << "]";
            // The number of arguments is matched to the number of place-holders, so a leftover {}
            // cannot be blamed on a missing argument.
            const std::string filled =
                count == 1 ? safeFormat(text, args[0]) : safeFormat(text, args[0], args[1]);
            EXPECT_EQ(filled.find("{}"), std::string::npos) << t.name << "[" << i << "]";
            // Position of the marker found before. For Errors[16] the result is "Can't find <a0>"
            // and, on the next line, "It was last seen at <a1>.", so the positions are 11 and 36,
            // and they rise as they should.
            std::size_t last = 0;
            for (std::size_t a = 0; a < count; ++a) {
                const auto at = filled.find(args[a]);
                ASSERT_NE(at, std::string::npos) << t.name << "[" << i << "] " << args[a];
                // Greater or equal, because a text that begins with its place-holder has its
                // marker at 0, the same as the starting value.
                EXPECT_GE(at, last) << t.name << "[" << i << "]";
                last = at;
            }
            ++filledTexts;
        }
    }
    // Counts texts, not place-holders: one with two {} adds 1. Adding or removing a text with {}
    // in any of the five tables means changing this number.
    EXPECT_EQ(filledTexts, 34u);
}

// Looks for fragments instead of the whole texts, so the wording around them may change freely.
TEST(TextTables, AboutTexts)
{
    const std::string& about = Text::Labels[227];
    // rfind with position 0 can match just at the start, so this is a test for a prefix: it gives
    // 0 when the text begins with the escape and c, and npos otherwise.
    EXPECT_EQ(about.rfind("\x1b" "c", 0), 0u);
    // Name, version and date are matched as one run, so a new release changes this line as well as
    // the expected text in the WhatsNew test.
    EXPECT_NE(about.find("\x1b" "bQuillmere\x1b" "n\nVersion 0.16.30 (24.07.2024)"), std::string::npos);
    EXPECT_NE(about.find("the Quillmere developers"), std::string::npos);

    const std::string& notice = Text::Labels[228];
    EXPECT_EQ(notice.rfind("\x1b" "c", 0), 0u);
    for (const char* host : {"GitHub", "GitLab", "Bitbucket"})
        EXPECT_NE(notice.find(host), std::string::npos) << host;
}

// Covers the change lists, which are not among the tables in the array above and so get their
// sizes checked here.
TEST(TextTables, WhatsNew)
{
    // One argument is passed, the previous version; the current version and its date are not
    // supplied by this call.
    EXPECT_EQ(safeFormat(Text::Labels[230], Text::WhatsNew::PreviousVersion),
              "Current version: 0.16.30 (24.07.2024) ... Previous public version: 0.15.18 (12.04.2024)");
    // The sizes are asserted first because front(), back() and [1] below have no meaning on a list
    // too short for them.
    ASSERT_EQ(Text::WhatsNew::NewFeatures.size(), 9u);
    ASSERT_EQ(Text::WhatsNew::Updates.size(), 5u);
    ASSERT_EQ(Text::WhatsNew::BugFixes.size(), 2u);
    EXPECT_EQ(Text::WhatsNew::NewFeatures.front(), "- added option 'copy file name' in file context menus");
    EXPECT_EQ(Text::WhatsNew::NewFeatures.back(), "- added option to save output log to file");
    EXPECT_EQ(Text::WhatsNew::Updates[1], "- updated branch list, now shows also remote branches");
    EXPECT_EQ(Text::WhatsNew::BugFixes.back(), "- fixed error handling for commands");
}

// The project page and the tutorials open the README laid beside the program.
TEST(TextTables, HelpAddressesOpenTheReadmeBesideTheProgram)
{
    // Stored text, read by the environment at the start, so it holds the address for the build's
    // program directory.
    const std::string& project = Text::Messages[61];
    EXPECT_EQ(Text::Messages[62], project);
    const std::string scheme = "file://";
    ASSERT_EQ(project.rfind(scheme, 0), 0u) << project;
    const std::filesystem::path file = project.substr(scheme.size());
    EXPECT_TRUE(file.is_absolute()) << file;
    // Compares the files on disk, not the spelling, so a path through a link or with dots in it
    // still matches. README.md therefore has to exist in the build's program directory.
    EXPECT_TRUE(std::filesystem::equivalent(file, std::filesystem::path(QUILLMERE_PROGRAM_DIR) / "README.md"))
        << file;
    // What the Help menu opens, worked out when it opens.
    const std::string previous = standin::programDirectory();
    // Set again because another test in the same program may have moved it, and the call below
    // works with the directory of the moment.
    standin::setProgramDirectory(QUILLMERE_PROGRAM_DIR);
    EXPECT_EQ(Text::readmeAddress(), project);
    // Puts back what was found, for the tests that follow. The check before it is an EXPECT, so a
    // mismatch does not skip this step.
    standin::setProgramDirectory(previous);
}

}  // namespace
