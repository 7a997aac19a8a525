#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <set>
#include <unordered_map>

#include <proto/exec.h>
#include "exec/Failures.h"

// Every block is tracked, so that a wrong FreeMem is noticed and tests can
// see what is still allocated.
namespace {

struct Block {
    size_t size;
    bool vec;
};

struct Heap {
    std::mutex mutex;
    std::unordered_map<void*, Block> blocks;
};

Heap& heap() {
    static Heap* h = new Heap;
    return *h;
}

struct Pool {
    ULONG flags;
    ULONG puddleSize;
    ULONG threshSize;
    std::unordered_map<void*, size_t> blocks;
};

struct Pools {
    std::mutex mutex;
    std::set<Pool*> pools;
};

Pools& pools() {
    static Pools* p = new Pools;
    return *p;
}

void* allocate(size_t size, ULONG flags) {
    // Room for at least one pointer and 16-byte alignment, as the platform gives.
    size_t rounded = (size + 15) & ~size_t(15);
    void* p = (flags & MEMF_CLEAR) ? std::calloc(1, rounded) : std::malloc(rounded);
    return p;
}

APTR trackedAlloc(ULONG byteSize, ULONG requirements, bool vec) {
    if (byteSize == 0) return nullptr;
    if (standin::detail::shouldFail(standin::Failure::Allocation)) return nullptr;
    void* p = allocate(byteSize, requirements);
    if (!p) return nullptr;
    std::lock_guard lock(heap().mutex);
    heap().blocks[p] = Block{byteSize, vec};
    return p;
}

Pool* findPool(APTR header) {
    auto* pool = static_cast<Pool*>(header);
    return pools().pools.count(pool) ? pool : nullptr;
}

}  // namespace

size_t standin::liveAllocations() {
    std::lock_guard lock(heap().mutex);
    return heap().blocks.size();
}

size_t standin::livePools() {
    std::lock_guard lock(pools().mutex);
    return pools().pools.size();
}

APTR AllocMem(ULONG byteSize, ULONG requirements) { return trackedAlloc(byteSize, requirements, false); }

void FreeMem(APTR memoryBlock, ULONG byteSize) {
    if (!memoryBlock) return;
    {
        std::lock_guard lock(heap().mutex);
        auto it = heap().blocks.find(memoryBlock);
        if (it == heap().blocks.end() || it->second.vec) {
            std::fprintf(stderr, "exec: FreeMem(%p, %lu) of a block AllocMem did not give\n", memoryBlock,
                         static_cast<unsigned long>(byteSize));
            return;
        }
        if (it->second.size != byteSize)
            std::fprintf(stderr, "exec: FreeMem(%p, %lu) of a block of %lu bytes\n", memoryBlock,
                         static_cast<unsigned long>(byteSize), static_cast<unsigned long>(it->second.size));
        heap().blocks.erase(it);
    }
    std::free(memoryBlock);
}

APTR AllocVec(ULONG byteSize, ULONG requirements) { return trackedAlloc(byteSize, requirements, true); }

void FreeVec(APTR memoryBlock) {
    if (!memoryBlock) return;
    {
        std::lock_guard lock(heap().mutex);
        auto it = heap().blocks.find(memoryBlock);
        if (it == heap().blocks.end() || !it->second.vec) {
            std::fprintf(stderr, "exec: FreeVec(%p) of a block AllocVec did not give\n", memoryBlock);
            return;
        }
        heap().blocks.erase(it);
    }
    std::free(memoryBlock);
}

namespace standin::detail {
// Takes a block of AllocVec out of the tracking without freeing it; the
// caller frees it later with releaseUntracked.
bool untrackVec(APTR memoryBlock) {
    std::lock_guard lock(heap().mutex);
    auto it = heap().blocks.find(memoryBlock);
    if (it == heap().blocks.end() || !it->second.vec) return false;
    heap().blocks.erase(it);
    return true;
}
void releaseUntracked(APTR memoryBlock) { std::free(memoryBlock); }
}  // namespace standin::detail

ULONG AvailMem(ULONG) { return 0x7FFFFFFF; }

APTR CreatePool(ULONG requirements, ULONG puddleSize, ULONG threshSize) {
    if (threshSize > puddleSize) return nullptr;
    if (standin::detail::shouldFail(standin::Failure::Pool)) return nullptr;
    auto* pool = new Pool{requirements, puddleSize, threshSize, {}};
    std::lock_guard lock(pools().mutex);
    pools().pools.insert(pool);
    return pool;
}

void DeletePool(APTR poolHeader) {
    if (!poolHeader) return;
    Pool* pool;
    {
        std::lock_guard lock(pools().mutex);
        pool = findPool(poolHeader);
        if (!pool) {
            std::fprintf(stderr, "exec: DeletePool(%p) of an unknown pool\n", poolHeader);
            return;
        }
        pools().pools.erase(pool);
    }
    for (auto& [p, size] : pool->blocks) std::free(p);
    delete pool;
}

APTR AllocPooled(APTR poolHeader, ULONG memSize) {
    if (!poolHeader || memSize == 0) return nullptr;
    if (standin::detail::shouldFail(standin::Failure::Allocation)) return nullptr;
    std::lock_guard lock(pools().mutex);  // pools are shared between tasks (MEMF_SEM_PROTECTED or not)
    Pool* pool = findPool(poolHeader);
    if (!pool) return nullptr;
    void* p = allocate(memSize, pool->flags);
    if (!p) return nullptr;
    pool->blocks[p] = memSize;
    return p;
}

void FreePooled(APTR poolHeader, APTR memory, ULONG memSize) {
    if (!poolHeader || !memory) return;
    std::lock_guard lock(pools().mutex);
    Pool* pool = findPool(poolHeader);
    if (!pool) return;
    auto it = pool->blocks.find(memory);
    if (it == pool->blocks.end()) {
        std::fprintf(stderr, "exec: FreePooled(%p, %p, %lu) of a block not in the pool\n", poolHeader, memory,
                     static_cast<unsigned long>(memSize));
        return;
    }
    if (it->second != memSize) {
        // The platform's pools need the allocated size back; a wrong one
        // corrupts the pool there.
        char text[96];
        std::snprintf(text, sizeof text, "FreePooled(%p, %p, %lu) of a block of %lu bytes", poolHeader, memory,
                      static_cast<unsigned long>(memSize), static_cast<unsigned long>(it->second));
        standin::detail::recordProtocolError("pool-size-mismatch", text);
    }
    pool->blocks.erase(it);
    std::free(memory);
}

void AOS_EmptyPool(APTR poolHeader) {
    if (!poolHeader) return;
    std::lock_guard lock(pools().mutex);
    Pool* pool = findPool(poolHeader);
    if (!pool) {
        std::fprintf(stderr, "exec: AOS_EmptyPool(%p) of an unknown pool\n", poolHeader);
        return;
    }
    for (auto& [p, size] : pool->blocks) std::free(p);
    pool->blocks.clear();
}

APTR AllocVecPooled(APTR poolHeader, ULONG memSize) { return AllocPooled(poolHeader, memSize); }

void FreeVecPooled(APTR poolHeader, APTR memory) {
    if (!poolHeader || !memory) return;
    ULONG size = 0;
    {
        std::lock_guard lock(pools().mutex);
        Pool* pool = findPool(poolHeader);
        if (!pool) return;
        auto it = pool->blocks.find(memory);
        if (it != pool->blocks.end()) size = static_cast<ULONG>(it->second);
    }
    FreePooled(poolHeader, memory, size);
}

void CopyMem(CONST_APTR source, APTR dest, ULONG size) {
    if (size) std::memmove(dest, source, size);
}

void CopyMemQuick(CONST_APTR source, APTR dest, ULONG size) { CopyMem(source, dest, size); }

size_t standin::livePoolBlocks() {
    std::lock_guard lock(pools().mutex);
    size_t n = 0;
    for (Pool* pool : pools().pools) n += pool->blocks.size();
    return n;
}
