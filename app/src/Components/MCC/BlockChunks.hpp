#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include <exec/types.h>

namespace Components::MCC {

// Blocks of one size, each on its own size's bound, cut from chunks of
// ChunkSize taken from a memory pool of their own: filling a big list asks
// the system for a chunk now and then rather than for a block every few
// rows, and where the system backs a chunk that big with huge pages, the
// fill faults in a page a chunk rather than one every few kilobytes.
// Blocks let go are kept for the next take; a chunk all of whose blocks
// are let go goes back to the pool once more than mostKept blocks lie
// unused. Not shared between threads.
class BlockChunks {
public:
    static constexpr std::size_t ChunkSize = std::size_t{2} << 20;

    // blockSize: a power of two well below ChunkSize.
    BlockChunks(std::size_t blockSize, std::size_t mostKept);
    // The pool stays while a chunk's blocks are still held.
    ~BlockChunks();
    BlockChunks(const BlockChunks&) = delete;
    BlockChunks& operator=(const BlockChunks&) = delete;

    // A block, or null when no memory is left.
    void* take();
    // A block that none of these chunks holds is left alone.
    void give(void* block);

    // The chunks held now.
    std::size_t chunks() const { return held.size(); }

private:
    struct Chunk {
        APTR memory;
        std::uintptr_t first;  // its first block, on the blocks' bound
        std::size_t blocks;    // how many it holds
        std::size_t taken;     // handed out and not given back
        std::size_t cut;       // cut from it so far, from the first on
    };

    // Null when none holds it.
    Chunk* chunkOf(const void* block);
    bool addChunk();
    // Frees the chunk at index, its unused blocks dropped from spare.
    void freeChunk(std::size_t index);

    std::size_t blockSize;
    std::size_t mostKept;
    APTR pool = nullptr;  // made at the first take
    std::vector<Chunk> held;
    std::vector<void*> spare;  // blocks given back, taken again first
};

}  // namespace Components::MCC
