#include "Components/MCC/BlockChunks.hpp"

#include <sys/mman.h>

#include <algorithm>

namespace Components::MCC {

namespace {

// A chunk on its own size's bound: the mapping is made bigger by a chunk
// and the ends outside the bound given back.
void* mapAligned()
{
    constexpr std::size_t Size = BlockChunks::ChunkSize;
    void* const mapped = ::mmap(nullptr, 2 * Size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED) {
        return nullptr;
    }
    const auto start = reinterpret_cast<std::uintptr_t>(mapped);
    const std::uintptr_t aligned = (start + Size - 1) & ~std::uintptr_t{Size - 1};
    if (aligned > start) {
        ::munmap(mapped, aligned - start);
    }
    if (aligned + Size < start + 2 * Size) {
        ::munmap(reinterpret_cast<void*>(aligned + Size), start + 2 * Size - (aligned + Size));
    }
    void* const chunk = reinterpret_cast<void*>(aligned);
    // Only a hint: without huge pages the chunk is faulted in page by page.
    ::madvise(chunk, Size, MADV_HUGEPAGE);
    return chunk;
}

}  // namespace

BlockChunks::BlockChunks(std::size_t blockSize, std::size_t mostKept) : blockSize(blockSize), mostKept(mostKept)
{
}

BlockChunks::~BlockChunks()
{
    for (std::size_t i = held.size(); i-- > 0;) {
        if (held[i].taken == 0) {
            ::munmap(reinterpret_cast<void*>(held[i].base), ChunkSize);
        }
    }
}

void* BlockChunks::take()
{
    if (!spare.empty()) {
        void* const block = spare.back();
        spare.pop_back();
        ++chunkOf(block)->taken;
        return block;
    }
    // Cut from the last chunk mapped; its earlier ones are all cut.
    if ((held.empty() || held.back().cut * blockSize == ChunkSize) && !mapChunk()) {
        return nullptr;
    }
    Chunk& chunk = held.back();
    void* const block = reinterpret_cast<void*>(chunk.base + chunk.cut * blockSize);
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
    if (chunk->taken == 0 && spare.size() > mostKept) {
        unmapChunk(static_cast<std::size_t>(chunk - held.data()));
    }
}

BlockChunks::Chunk* BlockChunks::chunkOf(const void* block)
{
    const std::uintptr_t base = reinterpret_cast<std::uintptr_t>(block) & ~std::uintptr_t{ChunkSize - 1};
    const auto found = std::find_if(held.begin(), held.end(), [base](const Chunk& chunk) { return chunk.base == base; });
    return found != held.end() ? &*found : nullptr;
}

bool BlockChunks::mapChunk()
{
    void* const chunk = mapAligned();
    if (chunk == nullptr) {
        return false;
    }
    held.push_back(Chunk{reinterpret_cast<std::uintptr_t>(chunk), 0, 0});
    return true;
}

void BlockChunks::unmapChunk(std::size_t index)
{
    const std::uintptr_t base = held[index].base;
    std::erase_if(spare, [base](void* block) {
        return (reinterpret_cast<std::uintptr_t>(block) & ~std::uintptr_t{ChunkSize - 1}) == base;
    });
    ::munmap(reinterpret_cast<void*>(base), ChunkSize);
    held.erase(held.begin() + static_cast<std::ptrdiff_t>(index));
}

}  // namespace Components::MCC
