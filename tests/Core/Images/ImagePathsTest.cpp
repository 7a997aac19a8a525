/*
 * Checks the image path tables first as text, against fixed names and a common shape, and then on
 * disk, by opening the named files and reading the start of their PNG data. AllTables pairs the
 * tables with the sizes they must have, and allPaths flattens them, together with the logo, into
 * the list that the last two tests walk. Empty entries are allowed in that list, and both loops
 * skip them.
 */
#include <gtest/gtest.h>

#include "Core/Images.hpp"

#include <cstdint>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

namespace {

struct Table
{
    const Text::StringTable* table;
    const char* name;
    std::size_t size;
};

// The tests reach the tables through this list, so a new table needs a row here, and a table that
// grows or shrinks needs its count changed.
const Table AllTables[] = {
    {&Images::Arrows, "Arrows", 2},       {&Images::Common, "Common", 10}, {&Images::HostLogos, "HostLogos", 5},
    {&Images::Status, "Status", 9},       {&Images::Toolbar, "Toolbar", 8},
};

std::vector<std::string> allPaths()
{
    std::vector<std::string> paths{Images::AppLogo};
    for (const Table& t : AllTables)
        for (const std::string& p : *t.table)
            paths.push_back(p);
    return paths;
}

TEST(ImagePaths, TablesAndTheEntriesTheViewsName)
{
    for (const Table& t : AllTables)
        EXPECT_EQ(t.table->size(), t.size) << t.name;

    EXPECT_EQ(Images::Status[0], "");
    EXPECT_EQ(Images::HostLogos[0], "");
    EXPECT_EQ(Images::AppLogo, "PROGDIR:images/logo/quillmere.logo.png");
    EXPECT_EQ(Images::Common[0], "PROGDIR:images/common/stack.48x48.png");
    EXPECT_EQ(Images::Common[1], "PROGDIR:images/common/file-media.48x48.png");
    EXPECT_EQ(Images::Common[4], "PROGDIR:images/common/trash.16x16.png");
    EXPECT_EQ(Images::Common[5], "PROGDIR:images/common/x.16x16.png");
    EXPECT_EQ(Images::Common[9], "PROGDIR:images/common/gear.12x12.png");
    EXPECT_EQ(Images::Toolbar[2], "PROGDIR:images/toolbar/git-branch.24x24.png");
    EXPECT_EQ(Images::HostLogos[3], "PROGDIR:images/host/github.logo.64x64.png");

    // Status images follow the file-status values.
    const char* statuses[] = {"added", "modified", "deleted", "untracked",
                              "renamed", "copied", "unmerged", "typechanged"};
    // Status[0] is empty, so the names start one further: i = 0 checks Status[1], added, and i = 7
    // checks Status[8], typechanged, the last of the nine.
    for (std::size_t i = 0; i < std::size(statuses); ++i)
        EXPECT_EQ(Images::Status[i + 1], std::string("PROGDIR:images/status/") + statuses[i] + ".20x20.png");
}

TEST(ImagePaths, EveryPathIsAPngUnderTheImagesDrawer)
{
    for (const std::string& path : allPaths()) {
        if (path.empty())
            continue;
        // Searching backwards from position 0 can only match at the very start, so this is a
        // prefix test.
        EXPECT_EQ(path.rfind("PROGDIR:images/", 0), 0u) << path;
        EXPECT_TRUE(path.ends_with(".png")) << path;
    }
}

// Each of the upper bytes is widened before its shift, because shifting a promoted int by 24 could
// run into the sign bit. The bytes 0, 0, 1, 2 give 258.
std::uint32_t bigEndian(const unsigned char* p)
{
    return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | p[3];
}

// The build lays every named image beside the program, as a PNG of the size
// its name gives (the components lay it out at that size).
TEST(ImagePaths, EveryImageIsLaidBesideTheProgram)
{
    // Paths without a size in their name, such as the logo's, do not match; for them only the PNG
    // header is checked.
    const std::regex sized(R"(\.(\d+)x(\d+)\.png$)");
    for (const std::string& path : allPaths()) {
        if (path.empty())
            continue;
        const std::string host = std::string(QUILLMERE_PROGRAM_DIR) + "/" + path.substr(std::string("PROGDIR:").size());
        std::ifstream in(host, std::ios::binary);
        ASSERT_TRUE(in) << host;
        // 24 bytes reach just past the image size: 8 of signature, 4 of chunk length, 4 of chunk
        // type, then width at 16 and height at 20.
        unsigned char head[24] = {};
        in.read(reinterpret_cast<char*>(head), sizeof head);
        ASSERT_EQ(in.gcount(), 24) << host;
        EXPECT_EQ(std::string(reinterpret_cast<char*>(head), 8), "\x89PNG\r\n\x1a\n") << host;
        EXPECT_EQ(std::string(reinterpret_cast<char*>(head + 12), 4), "IHDR") << host;

        std::smatch m;
        if (std::regex_search(path, m, sized)) {
            EXPECT_EQ(bigEndian(head + 16), std::stoul(m[1])) << host;
            EXPECT_EQ(bigEndian(head + 20), std::stoul(m[2])) << host;
        }
    }
}

}  // namespace
