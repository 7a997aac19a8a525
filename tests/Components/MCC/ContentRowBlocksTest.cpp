#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "Components/MCC/ContentListRow.hpp"
#include "Components/MCC/ContentRowBlocks.hpp"
#include "Components/MCC/ContentRowStore.hpp"

namespace {

using Components::MCC::ContentListRow;
using Components::MCC::ContentRowBlocks;

// Rows of every size are written, read back as written and let go: one
// bigger than a block (a long line kept as its text) gets a block of its
// own instead of being refused.
TEST(ContentRowBlocks, RowsOfAnySizeAreWrittenAndReadBack)
{
    const std::vector<std::size_t> sizes{0, 10, 16 * 1024 - 200, 16 * 1024, 40 * 1024, 100 * 1024 + 7};
    std::vector<std::string> texts;
    std::vector<APTR> stored;
    {
        ContentRowBlocks blocks;
        for (const std::size_t size : sizes) {
            texts.push_back(std::string(size, static_cast<char>('a' + texts.size())));
            ContentListRow row;
            std::snprintf(row.oldNumber, sizeof row.oldNumber, "%zu", size);
            row.text = texts.back().c_str();
            const APTR written = blocks.add(row);
            ASSERT_NE(written, nullptr) << size;
            stored.push_back(ContentRowBlocks::adopt(written));
        }
    }
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        ContentListRow read;
        Components::MCC::ContentRowStore::unpack(stored[i], read);
        EXPECT_EQ(std::string(read.oldNumber), std::to_string(sizes[i]));
        EXPECT_EQ(std::string(read.text), texts[i]) << sizes[i];
    }
    for (const APTR row : stored) {
        ContentRowBlocks::release(row);
    }
}

}  // namespace
