#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <set>
#include <vector>

#include "Components/MCC/BlockChunks.hpp"

namespace {

using Components::MCC::BlockChunks;

constexpr std::size_t Block = std::size_t{16} << 10;

// Takes blocks until the chunks number count; the blocks taken.
std::vector<void*> takeUntil(BlockChunks& chunks, std::size_t count)
{
    std::vector<void*> taken;
    while (chunks.chunks() < count) {
        void* const block = chunks.take();
        EXPECT_NE(block, nullptr);
        if (block == nullptr) {
            break;
        }
        taken.push_back(block);
    }
    return taken;
}

// Blocks are distinct, on their size's bound and writable whole, across
// more than one chunk; those given back are taken again before new ones.
TEST(BlockChunks, BlocksAreDistinctAlignedAndTakenAgain)
{
    BlockChunks chunks(Block, 1000);
    std::vector<void*> taken = takeUntil(chunks, 2);
    ASSERT_GT(taken.size(), BlockChunks::ChunkSize / Block - 2);
    taken.push_back(chunks.take());
    for (std::size_t i = 0; i < taken.size(); ++i) {
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(taken[i]) % Block, 0u);
        std::memset(taken[i], static_cast<int>(i), Block);
    }
    EXPECT_EQ(std::set<void*>(taken.begin(), taken.end()).size(), taken.size());
    for (std::size_t i = 0; i < taken.size(); ++i) {
        EXPECT_EQ(static_cast<unsigned char*>(taken[i])[0], static_cast<unsigned char>(i)) << i;
        EXPECT_EQ(static_cast<unsigned char*>(taken[i])[Block - 1], static_cast<unsigned char>(i)) << i;
    }
    chunks.give(taken[5]);
    EXPECT_EQ(chunks.take(), taken[5]);
    for (void* block : taken) {
        chunks.give(block);
    }
    EXPECT_EQ(chunks.chunks(), 2u) << "kept: fewer unused blocks than the bound";
}

// A chunk none of whose blocks is in use goes back once more blocks lie
// unused than are kept; one still in use stays.
TEST(BlockChunks, UnusedChunksBeyondTheKeptBlocksGoBack)
{
    BlockChunks chunks(Block, 16);
    const std::vector<void*> firstTwo = takeUntil(chunks, 3);
    ASSERT_EQ(chunks.chunks(), 3u);
    void* const last = firstTwo.back();  // the third chunk's first block
    // All of the first chunk's blocks but one, and all of the second's.
    for (std::size_t i = 1; i + 1 < firstTwo.size(); ++i) {
        chunks.give(firstTwo[i]);
    }
    EXPECT_EQ(chunks.chunks(), 2u);
    chunks.give(firstTwo[0]);
    EXPECT_EQ(chunks.chunks(), 1u);
    // A block of no chunk here (another thread's) is left alone.
    int elsewhere = 0;
    chunks.give(&elsewhere);
    EXPECT_EQ(chunks.chunks(), 1u);
    chunks.give(last);
}

}  // namespace
