/*
 * Reads the toolkit header as text, line by line, and sorts its hexadecimal MUI ids into those
 * inside the block and the fixed ones outside it. Then it checks both groups against each other's
 * ranges, and a few constants as compiled.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>

#include <libraries/mui.h>

#include "support/SourcePath.hpp"

namespace {

// Every id of ours comes from one block; no fixed value lies in it and no
// two names share a value (except MUIA_ObjectID, which is MUIA_ExportID).
TEST(IdBlock, OurIdsAreDistinctAndInsideTheirBlock)
{
    const auto header = sourceFile(__FILE__).parent_path() / "../../../platform/include/libraries/mui.h";
    std::ifstream in(header);
    ASSERT_TRUE(in) << header;
    // Only a hexadecimal literal ending in UL matches; a define that names another macro is
    // skipped.
    const std::regex define(R"(^#define\s+(MUI[AMV]_\w+)\s+0x([0-9A-Fa-f]+)UL)");
    std::map<unsigned long, std::string> seen;
    std::set<unsigned long> fixed;
    std::string line;
    int ours = 0;
    while (std::getline(in, line)) {
        std::smatch m;
        if (!std::regex_search(line, m, define)) {
            continue;
        }
        const unsigned long value = std::stoul(m[2], nullptr, 16);
        // The block's base, 0x80E00000, is no id: it would count as fixed here and fail the range
        // check below.
        const bool inBlock = value >= 0x80E00001UL && value <= 0x80E0FFFFUL;
        if (inBlock) {
            ++ours;
            // emplace keeps the first name, so the message shows both.
            EXPECT_TRUE(seen.emplace(value, m[1]).second) << m[1] << " repeats " << seen[value];
        } else {
            fixed.insert(value);
        }
    }
    // Keeps the test from passing when the pattern matches little or nothing.
    EXPECT_GT(ours, 300);
    for (unsigned long value : fixed) {
        EXPECT_FALSE(value >= 0x80E00000UL && value <= 0x80E0FFFFUL) << std::hex << value;
    }
    for (const auto& [value, name] : seen) {
        EXPECT_NE(value >> 16, 0x8001UL) << name;
        EXPECT_NE(value >> 16, 0x8042UL) << name;
        EXPECT_NE(value >> 24, 0xADUL) << name;
        EXPECT_NE(value >> 16, 0xFECFUL) << name;
    }
    EXPECT_EQ(MUIA_ObjectID, MUIA_ExportID);
    EXPECT_EQ(MUIV_TriggerValue, 0x80E0F001UL);
    EXPECT_EQ(MUIV_NotTriggerValue, 0x80E0F002UL);
}

}  // namespace
