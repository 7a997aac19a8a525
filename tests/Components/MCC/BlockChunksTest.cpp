#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <set>
#include <vector>

#include "Components/MCC/BlockChunks.hpp"

namespace {

using Components::MCC::BlockChunks;

constexpr std::size_t Block = std::size_t{16} << 10;
constexpr std::size_t PerChunk = BlockChunks::ChunkSize / Block;

// Blocks are distinct, on their size's bound and writable whole, across
// more than one chunk; those given back are taken again before new ones.
TEST(BlockChunks, BlocksAreDistinctAlignedAndTakenAgain)
{
    BlockChunks chunks(Block, 1000);
    std::vector<void*> taken;
    for (std::size_t i = 0; i < PerChunk + 3; ++i) {
        void* const block = chunks.take();
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block) % Block, 0u);
        std::memset(block, static_cast<int>(i), Block);
        taken.push_back(block);
    }
    EXPECT_EQ(std::set<void*>(taken.begin(), taken.end()).size(), taken.size());
    EXPECT_EQ(chunks.chunks(), 2u);
    for (std::size_t i = 0; i < taken.size(); ++i) {
        EXPECT_EQ(static_cast<unsigned char*>(taken[i])[Block - 1], static_cast<unsigned char>(i)) << i;
    }
    chunks.give(taken[5]);
    EXPECT_EQ(chunks.take(), taken[5]);
    for (void* block : taken) {
        chunks.give(block);
    }
    EXPECT_EQ(chunks.chunks(), 2u);
}

// A chunk none of whose blocks is in use goes back to the system once
// more blocks lie unused than are kept; one still in use stays.
TEST(BlockChunks, UnusedChunksBeyondTheKeptBlocksAreUnmapped)
{
    BlockChunks chunks(Block, PerChunk / 2);
    std::vector<void*> taken;
    for (std::size_t i = 0; i < 2 * PerChunk + 1; ++i) {
        taken.push_back(chunks.take());
    }
    ASSERT_EQ(chunks.chunks(), 3u);
    // All of the first chunk's blocks but one, and all of the second's.
    for (std::size_t i = 1; i < 2 * PerChunk; ++i) {
        chunks.give(taken[i]);
    }
    EXPECT_EQ(chunks.chunks(), 2u);
    chunks.give(taken[0]);
    EXPECT_EQ(chunks.chunks(), 1u);
    // A block of no chunk here (another thread's) is left alone.
    int elsewhere = 0;
    chunks.give(&elsewhere);
    EXPECT_EQ(chunks.chunks(), 1u);
    chunks.give(taken.back());
}

}  // namespace
