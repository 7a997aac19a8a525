#include <gtest/gtest.h>

#include "Git/DiffTreeFileStatus.hpp"
#include "Git/Log.hpp"
#include "Git/ServiceInterface.hpp"
#include "Git/StashSummary.hpp"
#include "Git/StatusFile.hpp"

#include <type_traits>

namespace {

using Git::FileStatus;

// Implementations are never deleted through the interface.
static_assert(std::is_abstract_v<Git::ServiceInterface>);
static_assert(!std::has_virtual_destructor_v<Git::ServiceInterface>);
static_assert(!std::is_destructible_v<Git::ServiceInterface>);

TEST(RecordsTest, LogShortHashIsTheFirstSevenCharacters) {
    const Git::Log full("0123456789abcdef0123456789abcdef01234567", "A U Thor", "2 days ago",
                        "subject");
    EXPECT_EQ(full.shortHash, "0123456");
    EXPECT_EQ(full.hash.size(), 40u);
    EXPECT_EQ(Git::Log("abc", "", "", "").shortHash, "abc");
    EXPECT_EQ(Git::Log("", "", "", "").shortHash, "");
}

TEST(RecordsTest, StatusFileReadsIndexAndWorkTreeLetters) {
    struct Case {
        const char* text;
        FileStatus index;
        FileStatus workTree;
    };
    const Case cases[] = {
        {"??", FileStatus::None, FileStatus::Untracked},
        {"M ", FileStatus::Modified, FileStatus::None},
        {" M", FileStatus::None, FileStatus::Modified},
        {"MM", FileStatus::Modified, FileStatus::Modified},
        {"R ", FileStatus::Renamed, FileStatus::None},
        {"C ", FileStatus::Copied, FileStatus::None},
        // git's pairs for an unmerged path: one conflict, not two changes.
        {"DD", FileStatus::None, FileStatus::Unmerged},
        {"AU", FileStatus::None, FileStatus::Unmerged},
        {"UD", FileStatus::None, FileStatus::Unmerged},
        {"UA", FileStatus::None, FileStatus::Unmerged},
        {"DU", FileStatus::None, FileStatus::Unmerged},
        {"AA", FileStatus::None, FileStatus::Unmerged},
        {"UU", FileStatus::None, FileStatus::Unmerged},
        {"A ", FileStatus::Added, FileStatus::None},
        {"D ", FileStatus::Deleted, FileStatus::None},
        {"AM", FileStatus::Added, FileStatus::Modified},
        {" T", FileStatus::None, FileStatus::TypeChanged},
        {"AD", FileStatus::Added, FileStatus::Deleted},
        {"M", FileStatus::None, FileStatus::None},
        {"", FileStatus::None, FileStatus::None},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const Git::StatusFile file("dir/name.txt", c.text);
        EXPECT_EQ(file.file, "dir/name.txt");
        EXPECT_EQ(file.statusText, c.text);
        EXPECT_EQ(file.indexStatus, c.index);
        EXPECT_EQ(file.workTreeStatus, c.workTree);
    }
}

TEST(RecordsTest, DiffTreeStatusNeedsExactlyOneLetter) {
    struct Case {
        const char* text;
        FileStatus status;
    };
    const Case cases[] = {
        {"A", FileStatus::Added},   {"M", FileStatus::Modified},  {"D", FileStatus::Deleted},
        {"?", FileStatus::Untracked}, {"T", FileStatus::TypeChanged}, {"R100", FileStatus::None},
        {"C075", FileStatus::None}, {"", FileStatus::None},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const Git::DiffTreeFileStatus file("a.txt", c.text);
        EXPECT_EQ(file.statusText, c.text);
        EXPECT_EQ(file.status, c.status);
    }
}

TEST(RecordsTest, StashSummaryIsEmptyOnlyWithoutFilesAndSummary) {
    EXPECT_TRUE(Git::StashSummary().isEmpty());
    EXPECT_FALSE(Git::StashSummary({}, "1 file changed, 1 insertion(+)").isEmpty());
    EXPECT_FALSE(Git::StashSummary({"a.txt"}, "").isEmpty());
}

} // namespace
