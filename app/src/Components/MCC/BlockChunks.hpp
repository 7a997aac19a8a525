#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Components::MCC {

// Blocks of one size, each on its own size's bound, cut from chunks of
// ChunkSize mapped on their own bound and marked for the system's huge
// pages where it has them: filling a big list then faults in a page a
// chunk rather than a page every few kilobytes (a fault costs far more
// than writing the page). Blocks let go are kept for the next take; a
// chunk all of whose blocks are let go goes back to the system once more
// than mostKept blocks lie unused. Not shared between threads.
class BlockChunks {
public:
    static constexpr std::size_t ChunkSize = std::size_t{2} << 20;

    // blockSize: a power of two that divides ChunkSize.
    BlockChunks(std::size_t blockSize, std::size_t mostKept);
    // Chunks whose blocks are still held stay mapped.
    ~BlockChunks();
    BlockChunks(const BlockChunks&) = delete;
    BlockChunks& operator=(const BlockChunks&) = delete;

    // A block, or null when no memory is left.
    void* take();
    // A block that none of these chunks holds is left alone.
    void give(void* block);

    // The chunks mapped now.
    std::size_t chunks() const { return held.size(); }

private:
    struct Chunk {
        std::uintptr_t base;
        std::size_t taken;  // blocks handed out and not given back
        std::size_t cut;    // blocks cut from it so far, from its start
    };

    // Null when none holds it.
    Chunk* chunkOf(const void* block);
    bool mapChunk();
    // Unmaps the chunk at index, its unused blocks dropped from spare.
    void unmapChunk(std::size_t index);

    std::size_t blockSize;
    std::size_t mostKept;
    std::vector<Chunk> held;
    std::vector<void*> spare;  // blocks given back, taken again first
};

}  // namespace Components::MCC
