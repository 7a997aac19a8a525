#include <gtest/gtest.h>

#include "Git/CurrentStatus.hpp"
#include "Git/Parsers/StatusParser.hpp"
#include "Git/StatusFileList.hpp"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

using Named = std::vector<std::pair<std::string, std::string>>;

// {name, letters} of every file, read through the list's iterator.
Named namedFiles(const Git::StatusFileList& files)
{
    Named named;
    for (const Git::StatusFile& file : files) {
        named.emplace_back(file.file, file.statusText);
    }
    return named;
}

// The views of a parsed status point into its own text: they must stay
// good when the status moves, when it is copied and the first holder goes,
// and every name ends with a NUL for the list that shows it as it lies.
TEST(StatusFileList, ViewsOutliveMovesAndCopiesOfTheirStatus)
{
    const Named expected{{"a b.txt", "??"}, {"x", " M"}, {"new name", "R "}, {"\xc3\xa9", "A "}};
    std::optional<Git::CurrentStatus> parsed = Git::Parsers::StatusParser::parse(
        "## main\n?? \"a b.txt\"\n M x\nR  \"old name\" -> \"new name\"\nA  \"\\303\\251\"\n", nullptr);
    const std::vector<Git::StatusFile> views(parsed->files.begin(), parsed->files.end());

    Git::CurrentStatus moved = std::move(*parsed);
    parsed.reset();
    std::optional<Git::CurrentStatus> copied = moved;
    moved = Git::CurrentStatus();
    Git::CurrentStatus kept = *copied;
    copied.reset();

    EXPECT_EQ(namedFiles(kept.files), expected);
    ASSERT_EQ(views.size(), expected.size());
    for (std::size_t i = 0; i < views.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(views[i].file, expected[i].first);
        EXPECT_EQ(views[i].file.data()[views[i].file.size()], '\0');
        EXPECT_EQ(views[i].file.data(), kept.files[i].file.data()) << "shared, not copied";
    }
    EXPECT_EQ(kept.files[2].indexStatus, Git::FileStatus::Renamed);
    EXPECT_TRUE(moved.files.empty());
    EXPECT_EQ(moved.files.begin(), moved.files.end());
}

// A status made of records by hand (the mock service's) gets a text of its
// own: the records' own texts may go, their letters are kept as given up
// to two, and a name ends at a NUL it holds.
TEST(StatusFileList, FilesGivenAsRecordsAreCopiedIntoTheListsOwnText)
{
    std::optional<std::vector<std::string>> texts(std::in_place, std::initializer_list<std::string>{
        "dir/name.txt", "??", "one letter", "M", "none", "", "cut", "MMX", std::string("nul\0after", 9), "AM"});
    std::vector<Git::StatusFile> records;
    for (std::size_t i = 0; i < texts->size(); i += 2) {
        records.emplace_back((*texts)[i], (*texts)[i + 1]);
    }
    const Git::StatusFileList files(records);
    texts.reset();
    records.clear();

    EXPECT_EQ(namedFiles(files),
              (Named{{"dir/name.txt", "??"}, {"one letter", "M"}, {"none", ""}, {"cut", "MM"}, {"nul", "AM"}}));
    ASSERT_EQ(files.size(), 5u);
    EXPECT_EQ(files[0].workTreeStatus, Git::FileStatus::Untracked);
    EXPECT_EQ(files[1].indexStatus, Git::FileStatus::None) << "one letter says nothing, as in a record";
    EXPECT_EQ(files[4].workTreeStatus, Git::FileStatus::Modified);
    EXPECT_TRUE(Git::StatusFileList(std::vector<Git::StatusFile>()).empty());
}

// A text taken over as it is: a last record cut short is mended, never read
// past its end.
TEST(StatusFileList, ATextTakenOverEndsAtItsLastWholeRecord)
{
    struct Case {
        std::string records;
        Named expected;
    };
    const std::vector<Case> cases{
        {"", {}},
        {std::string("??a\0 Mb\0", 8), {{"a", "??"}, {"b", " M"}}},
        {std::string("??a\0 Mb", 7), {{"a", "??"}, {"b", " M"}}},
        {std::string("??a\0?", 5), {{"a", "??"}}},
        {std::string("??\0", 3), {{"", "??"}}},
        {"A", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.records));
        const Git::StatusFileList files(c.records);
        EXPECT_EQ(files.size(), c.expected.size());
        EXPECT_EQ(namedFiles(files), c.expected);
    }
}

}  // namespace
