/*
 * Checks how templates for ignore files and licences are listed, read and filled in. The fixture
 * points the process-wide program directory at a temporary one, and each test writes its template
 * files there before constructing a manager, because the names are collected at construction,
 * while contents are read from disk at each call. The last two tests use no fixture and look at
 * the real drawers in QUILLMERE_PROGRAM_DIR.
 */
#include <gtest/gtest.h>

#include "Core/GitIgnoreFilesManagerCore.hpp"
#include "Core/LicenseFilesManagerCore.hpp"

#include <standin/dos.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Directory listings come in no fixed order, so names are sorted before they are compared. The
// parameter is a copy, which lets a const manager's list be passed.
std::vector<std::string> sorted(std::vector<std::string> v)
{
    std::sort(v.begin(), v.end());
    return v;
}

// Whole names, case-sensitive: "C++" in the list does not count as "C".
bool contains(const std::vector<std::string>& v, const std::string& s)
{
    return std::find(v.begin(), v.end(), s) != v.end();
}

// A program directory of its own, with the template drawers the test fills.
class TemplatesTest : public ::testing::Test
{
protected:
    fs::path root;
    std::string previous;  // PROGDIR: before the test

    void SetUp() override
    {
        // mkdtemp writes the final name into this string, so root is taken from it only after the
        // call has succeeded.
        std::string pattern = (fs::temp_directory_path() / "quillmere-templates-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root = pattern;
        // Has to be read before the next line replaces it, or TearDown would restore the temporary
        // directory.
        previous = standin::programDirectory();
        standin::setProgramDirectory(root.string());
    }

    // The old program directory is restored first, so it never names a directory already removed.
    // The error_code overload keeps a failed clean-up from throwing.
    void TearDown() override
    {
        standin::setProgramDirectory(previous);
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }

    // Creates missing parent directories, so naming a file is enough to create its drawer. Binary
    // mode keeps the newlines as given, and the stream is closed on return, so a manager made next
    // sees the whole text.
    void write(const std::string& relative, const std::string& text)
    {
        const fs::path file = root / relative;
        fs::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
    }
};

TEST_F(TemplatesTest, GitIgnoreTemplatesAreListedAndRead)
{
    write("git.ignore/Python.gitignore", "__pycache__/\n*.py[cod]\n");
    write("git.ignore/C.gitignore", "*.o\n");
    // Two entries that must not be listed: a file with another suffix, and below it a directory
    // whose name has the right one.
    write("git.ignore/readme.txt", "not a template\n");
    fs::create_directories(root / "git.ignore/Drawer.gitignore");

    const GitIgnoreFilesManagerCore manager;
    ASSERT_EQ(sorted(manager.names), (std::vector<std::string>{"C", "Python"}));

    EXPECT_EQ(manager.getPath("C"), "PROGDIR:git.ignore/C.gitignore");
    // Asking by name only builds the path and does not consult the list; asking by index does, and
    // throws beyond its end.
    EXPECT_EQ(manager.getPath("Unlisted"), "PROGDIR:git.ignore/Unlisted.gitignore");
    // Holds for whatever order the names were found in, since each index is compared with the name
    // stored at it.
    for (ULONG i = 0; i < manager.names.size(); ++i) {
        EXPECT_EQ(manager.getPath(i), manager.getPath(manager.names[i]));
        EXPECT_EQ(manager.getContent(i), manager.getContent(manager.names[i]));
    }

    EXPECT_EQ(manager.getContent("Python"), "__pycache__/\n*.py[cod]\n");
    // The newline at the end of the text does not produce an empty third line.
    EXPECT_EQ(manager.getLines("Python"), (std::vector<std::string>{"__pycache__/", "*.py[cod]"}));
    EXPECT_EQ(manager.readContent("C"), std::optional<std::string>("*.o\n"));
}

// The windows share one collection per drawer, scanned once per run.
TEST_F(TemplatesTest, SharedCollectionsScanTheirDrawerOnce)
{
    write("git.ignore/C.gitignore", "*.o\n");
    write("licences/MIT.txt", "MIT\n");
    // The first call scans the drawer, so the files above have to exist by now; those written
    // further down come too late for names.
    GitIgnoreFilesManagerCore& gitIgnore = GitIgnoreFilesManagerCore::instance();
    LicenseFilesManagerCore& licences = LicenseFilesManagerCore::instance();
    EXPECT_EQ(&gitIgnore, &GitIgnoreFilesManagerCore::instance());
    EXPECT_EQ(&licences, &LicenseFilesManagerCore::instance());

    write("git.ignore/Go.gitignore", "bin/\n");
    write("licences/ISC.txt", "ISC\n");
    EXPECT_EQ(GitIgnoreFilesManagerCore::instance().names, (std::vector<std::string>{"C"}));
    EXPECT_EQ(LicenseFilesManagerCore::instance().names, (std::vector<std::string>{"MIT"}));
    // Reading still opens the file anew.
    EXPECT_EQ(gitIgnore.getContent("Go"), "bin/\n");
}

// With one name in the list, 1 is the first index past the end and 7 lies well beyond it; the
// ASSERT makes sure of that size.
TEST_F(TemplatesTest, IndexBeyondTheListThrows)
{
    write("git.ignore/C.gitignore", "*.o\n");
    const GitIgnoreFilesManagerCore manager;
    ASSERT_EQ(manager.names.size(), 1u);
    EXPECT_THROW(manager.getPath(1), std::out_of_range);
    EXPECT_THROW(manager.getContent(1), std::out_of_range);
    EXPECT_THROW(manager.getLines(7), std::out_of_range);
}

// Nothing was written, so neither drawer exists; construction must still succeed and give an empty
// list.
TEST_F(TemplatesTest, MissingDrawersGiveNoNames)
{
    EXPECT_TRUE(GitIgnoreFilesManagerCore().names.empty());
    EXPECT_TRUE(LicenseFilesManagerCore().names.empty());
}

// A template that cannot be read shows the error text in the pickers, and a
// writer can tell it from a template's text.
TEST_F(TemplatesTest, UnreadableTemplateIsAVisibleFailure)
{
    const GitIgnoreFilesManagerCore gitIgnore;
    // One failure in three forms: getContent returns the message as if it were the text, getLines
    // returns nothing, and readContent returns no value, which is the form a caller can test.
    EXPECT_EQ(gitIgnore.getContent("Nope"), "Error opening file: PROGDIR:git.ignore/Nope.gitignore");
    EXPECT_TRUE(gitIgnore.getLines("Nope").empty());
    EXPECT_FALSE(gitIgnore.readContent("Nope").has_value());

    const LicenseFilesManagerCore licences;
    const auto filled = licences.fillTemplate("Nope", "p", "2024", "o");
    // Only loaded tells the failure apart, as content holds the message and the three flags are
    // also false for a template without place-holders.
    EXPECT_FALSE(filled.loaded);
    EXPECT_EQ(filled.content, "Error opening file: PROGDIR:licences/Nope.txt");
    EXPECT_FALSE(filled.hasProject);
    EXPECT_FALSE(filled.hasYear);
    EXPECT_FALSE(filled.hasOrganization);
}

TEST_F(TemplatesTest, LicenceSuffixIsMatchedInAnyCase)
{
    // Listed as "MIT": the suffix is recognised in any case and taken off the name.
    write("licences/MIT.TXT", "Copyright {{ year }}\n");
    write("licences/ISC.txt", "ISC\n");
    write("licences/notes.md", "no\n");

    const LicenseFilesManagerCore manager;
    ASSERT_EQ(sorted(manager.names), (std::vector<std::string>{"ISC", "MIT"}));
    // Built from the name with the usual lower-case suffix, so on a case-sensitive file system it
    // is not the file on disk; opening has to go through readPath.
    EXPECT_EQ(manager.getPath("MIT"), "PROGDIR:licences/MIT.txt");
    // Read from the file as listed: file names are exact.
    EXPECT_EQ(manager.readPath("MIT"), "PROGDIR:licences/MIT.TXT");
    EXPECT_EQ(manager.getContent("MIT"), "Copyright {{ year }}\n");
    EXPECT_TRUE(manager.fillTemplate("MIT", "", "2024", "").loaded);
}

TEST_F(TemplatesTest, FillTemplateReplacesEveryPlaceHolder)
{
    // Year and organization stand here twice, so replacing only the first match would leave a
    // place-holder in the second line.
    write("licences/All.txt", "{{ project }} by {{ organization }}, {{ year }}\n(c) {{ year }} {{ organization }}\n");
    write("licences/Year.txt", "Copyright {{ year }}-{{ year }} {{ project }}\n");

    const LicenseFilesManagerCore manager;
    EXPECT_EQ(manager.projectPlaceholder, "{{ project }}");
    EXPECT_EQ(manager.yearPlaceholder, "{{ year }}");
    EXPECT_EQ(manager.organizationPlaceholder, "{{ organization }}");

    const auto all = manager.fillTemplate("All", "Quill", "2024", "Acme");
    EXPECT_TRUE(all.loaded);
    EXPECT_EQ(all.content, "Quill by Acme, 2024\n(c) 2024 Acme\n");
    EXPECT_TRUE(all.hasProject && all.hasYear && all.hasOrganization);

    // An empty value leaves its place-holder and still reports it.
    const auto year = manager.fillTemplate("Year", "", "2025", "Acme");
    EXPECT_EQ(year.content, "Copyright 2025-2025 {{ project }}\n");
    // The flags tell what the template contains, not what was replaced: project is reported
    // although its value was empty, and organization is not, although "Acme" was given.
    EXPECT_TRUE(year.hasProject);
    EXPECT_TRUE(year.hasYear);
    EXPECT_FALSE(year.hasOrganization);

    // A value that looks like a place-holder is not filled again by itself.
    EXPECT_EQ(manager.fillTemplate("Year", "x", "{{ year }}", "").content,
              "Copyright {{ year }}-{{ year }} x\n");
}

// The drawers the build lays beside the program.
TEST(ShippedTemplates, AreFoundAndFill)
{
    // Has to come before the managers are constructed, since they list the drawers under the
    // directory set at that moment.
    standin::setProgramDirectory(QUILLMERE_PROGRAM_DIR);

    const GitIgnoreFilesManagerCore gitIgnore;
    for (const char* name : {"C", "C++", "Python", "Java", "Node", "Go", "Rust", "VisualStudioCode", "macOS",
                             "Windows", "Linux"}) {
        ASSERT_TRUE(contains(gitIgnore.names, name)) << name;
        EXPECT_TRUE(gitIgnore.readContent(name).has_value()) << name;
        EXPECT_FALSE(gitIgnore.getLines(name).empty()) << name;
    }

    const LicenseFilesManagerCore licences;
    for (const char* name : {"MIT", "BSD-2-Clause", "BSD-3-Clause", "Unlicense", "Apache-2.0", "GPL-3.0",
                             "LGPL-3.0", "MPL-2.0"})
        ASSERT_TRUE(contains(licences.names, name)) << name;

    // This template has no place for a project, so "Quill" is not used and hasProject stays false.
    const auto mit = licences.fillTemplate("MIT", "Quill", "2024", "The Quill Team");
    EXPECT_TRUE(mit.loaded);
    EXPECT_FALSE(mit.hasProject);
    EXPECT_TRUE(mit.hasYear);
    EXPECT_TRUE(mit.hasOrganization);
    EXPECT_NE(mit.content.find("Copyright (c) 2024 The Quill Team\n"), std::string::npos);
    // Searching for the bare braces also catches a place-holder spelled differently from the three
    // known ones, which filling would leave behind.
    EXPECT_EQ(mit.content.find("{{"), std::string::npos);

    // These texts carry no place-holders, so the values given have no effect. The least size below
    // guards against an empty or cut-short file, which would load just as well.
    for (const char* name : {"Apache-2.0", "GPL-3.0", "LGPL-3.0", "MPL-2.0", "Unlicense"}) {
        const auto verbatim = licences.fillTemplate(name, "Quill", "2024", "Acme");
        EXPECT_TRUE(verbatim.loaded) << name;
        EXPECT_FALSE(verbatim.hasProject || verbatim.hasYear || verbatim.hasOrganization) << name;
        EXPECT_GT(verbatim.content.size(), 1000u) << name;
    }
}

// The git help window reads git's documentation sources from this drawer.
TEST(ShippedTemplates, GitHelpTextsAreLaidBesideTheProgram)
{
    // Opened directly through the host path, with no manager involved.
    const fs::path drawer = fs::path(QUILLMERE_PROGRAM_DIR) / "git.help";
    for (const char* command : {"add", "commit", "stash", "branch"}) {
        std::ifstream in(drawer / (std::string("git-") + command + ".txt"));
        ASSERT_TRUE(in) << command;
        std::string title;
        std::getline(in, title);
        // The title has to match to the end of the line, so "add" expects exactly "git-add(1)"; a
        // trailing space would fail.
        EXPECT_EQ(title, std::string("git-") + command + "(1)");
    }
}

}  // namespace
