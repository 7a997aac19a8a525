/*
 * Checks the functions that turn a status letter into a FileStatus and a FileStatus into the texts
 * used to show it. A letter is mapped for one of two columns, index or work tree; a status in turn
 * selects a name, an image path and two colours. Escapes and pen specs contain those same colours,
 * so a changed colour has to be followed up in both the table test and the string test.
 */
#include <gtest/gtest.h>

#include "Git/FileStatus.hpp"

#include <string>

namespace {

using Git::FileStatus;

// One letter and the status expected for it in each column; toFileStatus picks the column by its
// second argument, true for the index.
struct LetterCase {
    char letter;
    FileStatus index;
    FileStatus workTree;
};

// Only '?' differs between the columns: None in the index, Untracked in the work tree. Characters
// without a status of their own, such as '!', 'm' and even the null character, give None instead
// of an error.
TEST(FileStatusTest, LettersMapToStatusPerColumn) {
    const LetterCase cases[] = {
        {'A', FileStatus::Added, FileStatus::Added},
        {'M', FileStatus::Modified, FileStatus::Modified},
        {'D', FileStatus::Deleted, FileStatus::Deleted},
        {'?', FileStatus::None, FileStatus::Untracked},
        {'R', FileStatus::Renamed, FileStatus::Renamed},
        {'C', FileStatus::Copied, FileStatus::Copied},
        {'U', FileStatus::Unmerged, FileStatus::Unmerged},
        {'T', FileStatus::TypeChanged, FileStatus::TypeChanged},
        {' ', FileStatus::None, FileStatus::None},
        {'!', FileStatus::None, FileStatus::None},
        {'m', FileStatus::None, FileStatus::None},
        {'\0', FileStatus::None, FileStatus::None},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("letter '") + c.letter + "'");
        EXPECT_EQ(Git::toFileStatus(c.letter, true), c.index);
        EXPECT_EQ(Git::toFileStatus(c.letter, false), c.workTree);
    }
}

struct Presentation {
    FileStatus status;
    const char* name;
    const char* image;
    const char* color;
    const char* background;
};

TEST(FileStatusTest, NamesImagesAndColoursOfEveryStatus) {
    const Presentation cases[] = {
        {FileStatus::None, "--", "", "", ""},
        {FileStatus::Added, "Added", "PROGDIR:images/status/added.20x20.png", "00FF00", "005500"},
        {FileStatus::Modified, "Modified", "PROGDIR:images/status/modified.20x20.png", "FFFF00",
         "555500"},
        {FileStatus::Deleted, "Deleted", "PROGDIR:images/status/deleted.20x20.png", "FF0000",
         "550000"},
        {FileStatus::Untracked, "Untracked", "PROGDIR:images/status/untracked.20x20.png",
         "00FF00", "005500"},
        {FileStatus::Renamed, "Renamed", "PROGDIR:images/status/renamed.20x20.png", "0000FF",
         "000055"},
        {FileStatus::Copied, "Copied", "PROGDIR:images/status/copied.20x20.png", "0000FF",
         "000055"},
        {FileStatus::Unmerged, "Unmerged", "PROGDIR:images/status/unmerged.20x20.png", "FF0000",
         "550000"},
        {FileStatus::TypeChanged, "TypeChanged", "PROGDIR:images/status/typechanged.20x20.png",
         "FF0000", "550000"},
        // A value outside the enumeration is shown as no status.
        {static_cast<FileStatus>(9), "--", "", "", ""},
        {static_cast<FileStatus>(0xFFFFFFFF), "--", "", "", ""},
    };
    for (const auto& c : cases) {
        // Printed as a number, so that a failing row outside the enumeration can be told apart
        // too.
        SCOPED_TRACE(static_cast<unsigned>(c.status));
        EXPECT_EQ(Git::fileStatusName(c.status), c.name);
        EXPECT_EQ(Git::fileStatusImage(c.status), c.image);
        EXPECT_EQ(Git::fileStatusColor(c.status), c.color);
        EXPECT_EQ(Git::fileStatusBackgroundColor(c.status), c.background);
    }
}

TEST(FileStatusTest, EscapesAndPenSpecsAreBuiltFromTheColours) {
    // None has an empty colour but still gets the full wrapper, so the escape is never an empty
    // string for it.
    EXPECT_EQ(Git::fileStatusColorEscape(FileStatus::Renamed), "\x1bP[0000FF]");
    EXPECT_EQ(Git::fileStatusColorEscape(FileStatus::None), "\x1bP[]");
    // A pen spec is "2:" and the same colour three times, so the empty colour of None leaves just
    // "2:,,".
    EXPECT_EQ(Git::fileStatusPenSpec(FileStatus::Added), "2:00FF00,00FF00,00FF00");
    EXPECT_EQ(Git::fileStatusBackgroundPenSpec(FileStatus::Deleted), "2:550000,550000,550000");
    EXPECT_EQ(Git::fileStatusPenSpec(FileStatus::None), "2:,,");
}

TEST(FileStatusTest, NamesOfTwoStatusesAreJoinedWithoutSeparator) {
    EXPECT_EQ(Git::fileStatusNames(FileStatus::Added, FileStatus::Modified), "AddedModified");
    EXPECT_EQ(Git::fileStatusNames(FileStatus::None, FileStatus::Untracked), "--Untracked");
}

TEST(FileStatusTest, ReturnedNamesAndImagesStayValid) {
    // Views keep these references in list rows for the whole run.
    const std::string& name = Git::fileStatusName(FileStatus::Copied);
    const std::string& image = Git::fileStatusImage(FileStatus::Copied);
    // Addresses are compared, not texts: a string built anew for each call could match in text yet
    // leave a kept reference dangling.
    EXPECT_EQ(&name, &Git::fileStatusName(FileStatus::Copied));
    EXPECT_EQ(&image, &Git::fileStatusImage(FileStatus::Copied));
}

} // namespace
