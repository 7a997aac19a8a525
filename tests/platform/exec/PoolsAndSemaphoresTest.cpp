/*
 * Takes pools through emptying, frees with a wrong size and a large mixed load, and public
 * semaphores through adding, finding and removing. Blocks are filled with known bytes, so a later
 * read shows whether memory was cleared or overwritten. Misuse does not stop a call but leaves a
 * named entry in the error list: a test clears the list, takes the expected entry out with
 * expectError and then requires the list to be empty.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <utility>
#include <vector>

#include <proto/exec.h>
#include <standin/errors.h>
#include <standin/exec.h>

namespace {

TEST(Pools, AnEmptiedPoolIsKeptAndHandsOutClearedMemoryAgain) {
    APTR pool = CreatePool(MEMF_CLEAR | MEMF_SEM_PROTECTED, 3650, 3650);
    ASSERT_NE(pool, nullptr);
    const size_t before = standin::livePoolBlocks();
    for (int i = 0; i < 20; ++i) {
        auto* p = static_cast<unsigned char*>(AllocPooled(pool, 64));
        ASSERT_NE(p, nullptr);
        // Dirties the blocks, so that zeros in the second round can't be left over from the first.
        std::fill(p, p + 64, 0xAB);
    }
    EXPECT_EQ(standin::livePoolBlocks(), before + 20);

    AOS_EmptyPool(pool);
    EXPECT_EQ(standin::livePoolBlocks(), before);
    // Emptying frees the blocks but not the pool, whose pointer stays valid for the allocations
    // below.
    EXPECT_EQ(standin::livePools(), 1u);
    for (int i = 0; i < 20; ++i) {
        auto* p = static_cast<unsigned char*>(AllocPooled(pool, 64));
        ASSERT_NE(p, nullptr);
        for (int k = 0; k < 64; ++k) ASSERT_EQ(p[k], 0) << i << ":" << k;
    }
    DeletePool(pool);
    EXPECT_EQ(standin::livePools(), 0u);
}

TEST(Pools, FreeingWithAnotherSizeIsAProtocolError) {
    sim::clearErrors();
    APTR pool = CreatePool(MEMF_CLEAR, 4096, 4096);
    APTR block = AllocPooled(pool, 40);
    // Rounded up to a multiple of 8, 36 and 40 would be the same, so the check must know the size
    // as it was asked for.
    FreePooled(pool, block, 36);
    EXPECT_TRUE(sim::expectError("pool-size-mismatch"));
    EXPECT_EQ(standin::livePoolBlocks(), 0u) << "the block is freed all the same";

    block = AllocPooled(pool, 40);
    FreePooled(pool, block, 40);
    EXPECT_TRUE(sim::errors().empty()) << sim::errorsText();
    DeletePool(pool);
}

// A pool of a big list: its puddles grow to huge pages. Every block keeps
// its bytes, freeing in any order works, a wrong size is still noticed, and
// blocks come again from a pool whose blocks were all freed.
TEST(Pools, ABigPoolKeepsEveryBlockAndFreesInAnyOrder) {
    sim::clearErrors();
    APTR pool = CreatePool(MEMF_ANY, 4096, 4096);
    ASSERT_NE(pool, nullptr);
    std::vector<std::pair<unsigned char*, ULONG>> blocks;
    for (int i = 0; i < 60000; ++i) {
        const ULONG size = 40 + static_cast<ULONG>(i % 90);
        auto* block = static_cast<unsigned char*>(AllocPooled(pool, size));
        ASSERT_NE(block, nullptr) << i;
        // Neighbouring blocks get different bytes (block 255 gets 0xFF, block 256 gets 0), so an
        // overlap would show.
        std::memset(block, i & 0xFF, size);
        blocks.emplace_back(block, size);
    }
    EXPECT_EQ(standin::livePoolBlocks(), blocks.size());
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        const auto [block, size] = blocks[i];
        ASSERT_EQ(block[0], i & 0xFF);
        ASSERT_EQ(block[size - 1], i & 0xFF);
    }
    // Every other block, then the rest from the end.
    for (std::size_t i = 0; i < blocks.size(); i += 2) FreePooled(pool, blocks[i].first, blocks[i].second);
    // Block 1 has 41 bytes and is freed as 42. It is gone all the same, so the loop below runs
    // from 59999 down to 3 and leaves it out.
    FreePooled(pool, blocks[1].first, blocks[1].second + 1);
    EXPECT_TRUE(sim::expectError("pool-size-mismatch"));
    for (std::size_t i = blocks.size() - 1; i > 1; i -= 2) FreePooled(pool, blocks[i].first, blocks[i].second);
    EXPECT_EQ(standin::livePoolBlocks(), 0u);
    EXPECT_NE(AllocPooled(pool, 64), nullptr);
    EXPECT_TRUE(sim::errors().empty()) << sim::errorsText();
    DeletePool(pool);
}

TEST(PublicSemaphores, FoundByNameUntilRemoved) {
    // The name lives in the same allocation as the semaphore that points to it, so both last
    // equally long.
    struct Shared {
        SignalSemaphore semaphore{};
        char name[16] = "skeldaTEST";
    };
    auto* shared = static_cast<Shared*>(AllocVec(sizeof(Shared), MEMF_CLEAR));
    new (shared) Shared;
    shared->semaphore.ss_Link.ln_Name = shared->name;

    EXPECT_EQ(FindSemaphore("skeldaTEST"), nullptr);
    Forbid();
    AddSemaphore(&shared->semaphore);
    EXPECT_EQ(FindSemaphore("skeldaTEST"), &shared->semaphore);
    Permit();
    EXPECT_EQ(FindSemaphore("skeldaOTHER"), nullptr);

    // Added semaphores work as locks.
    ObtainSemaphoreShared(&shared->semaphore);
    ReleaseSemaphore(&shared->semaphore);

    // The list links are inside the allocation, so the semaphore must leave the list before
    // FreeVec.
    RemSemaphore(&shared->semaphore);
    EXPECT_EQ(FindSemaphore("skeldaTEST"), nullptr);
    RemSemaphore(&shared->semaphore);  // a second removal does nothing
    FreeVec(shared);
}

}  // namespace
