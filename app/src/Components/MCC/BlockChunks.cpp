/*
 * Hands out aligned blocks of one size from large pool chunks. take() reuses the block given back
 * last, else cuts the next one from the newest chunk, adding a chunk when that is used up. give()
 * finds the owning chunk by address and lowers its taken count, which decides whether the chunk
 * can be freed.
 */
#include "Components/MCC/BlockChunks.hpp"

#include <algorithm>

#include <exec/memory.h>
#include <proto/exec.h>

namespace Components::MCC {

BlockChunks::BlockChunks(std::size_t blockSize, std::size_t mostKept) : blockSize(blockSize), mostKept(mostKept)
{
}

BlockChunks::~BlockChunks()
{
    const bool inUse = std::any_of(held.begin(), held.end(), [](const Chunk& chunk) { return chunk.taken > 0; });
    if (pool != nullptr && !inUse) {
        DeletePool(pool);
    }
}

void* BlockChunks::take()
{
    if (!spare.empty()) {
        void* const block = spare.back();
        spare.pop_back();
        // The chunk is found here because freeChunk drops a freed chunk's blocks from spare.
        ++chunkOf(block)->taken;
        return block;
    }
    // Cut from the last chunk added; the earlier ones are all cut.
    if ((held.empty() || held.back().cut == held.back().blocks) && !addChunk()) {
        return nullptr;
    }
    Chunk& chunk = held.back();
    void* const block = reinterpret_cast<void*>(chunk.first + chunk.cut * blockSize);
    ++chunk.cut;
    ++chunk.taken;
    return block;
}

void BlockChunks::give(void* block)
{
    Chunk* const chunk = chunkOf(block);
    if (chunk == nullptr) {
        return;
    }
    --chunk->taken;
    spare.push_back(block);
    // spare counts the unused blocks of all chunks. With mostKept 256, a chunk emptied by the
    // 256th spare block stays and one emptied by the 257th goes.
    if (chunk->taken == 0 && spare.size() > mostKept) {
        freeChunk(static_cast<std::size_t>(chunk - held.data()));
    }
}

BlockChunks::Chunk* BlockChunks::chunkOf(const void* block)
{
    const auto at = reinterpret_cast<std::uintptr_t>(block);
    const auto found = std::find_if(held.begin(), held.end(), [&](const Chunk& chunk) {
        return at >= chunk.first && at < chunk.first + chunk.blocks * blockSize;
    });
    return found != held.end() ? &*found : nullptr;
}

bool BlockChunks::addChunk()
{
    // Chunks are blocks above the pool's threshold: each is one of its own.
    if (pool == nullptr) {
        pool = CreatePool(MEMF_ANY, static_cast<ULONG>(blockSize), static_cast<ULONG>(blockSize));
        if (pool == nullptr) {
            return false;
        }
    }
    const APTR memory = AllocPooled(pool, static_cast<ULONG>(ChunkSize));
    if (memory == nullptr) {
        return false;
    }
    const auto start = reinterpret_cast<std::uintptr_t>(memory);
    // Rounds up to the block bound, which needs a power of two. With 16 KB blocks and memory 16
    // bytes past a bound, 16368 bytes are skipped and 127 blocks fit instead of 128.
    const std::uintptr_t first = (start + blockSize - 1) & ~std::uintptr_t{blockSize - 1};
    held.push_back(Chunk{memory, first, (start + ChunkSize - first) / blockSize, 0, 0});
    return true;
}

void BlockChunks::freeChunk(std::size_t index)
{
    // A copy, as the erase below shifts the later chunks down over this entry.
    const Chunk chunk = held[index];
    std::erase_if(spare, [&](void* block) {
        const auto at = reinterpret_cast<std::uintptr_t>(block);
        return at >= chunk.first && at < chunk.first + chunk.blocks * blockSize;
    });
    FreePooled(pool, chunk.memory, static_cast<ULONG>(ChunkSize));
    held.erase(held.begin() + static_cast<std::ptrdiff_t>(index));
}

}  // namespace Components::MCC
