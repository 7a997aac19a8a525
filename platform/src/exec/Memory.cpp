#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <map>
#include <set>
#include <unordered_map>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define QUILLMERE_ASAN_POOLS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#include <sanitizer/asan_interface.h>
#define QUILLMERE_ASAN_POOLS 1
#endif
#endif

#include <sys/mman.h>

#include <proto/exec.h>
#include "exec/Failures.h"
#include "exec/Resident.h"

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

// A pool carves its blocks out of puddles, large blocks of its own, as the
// platform does: one allocation per puddle, not per block, and every puddle
// goes with the pool. A block above the threshold gets a puddle of its own.
// Each block is preceded by a header that says its size and its puddle, so a
// wrong size or a block freed twice is still noticed.
// Blocks are 8-byte aligned, as the platform's pools give them; the header
// takes 8 bytes too, so a small record (a list row) is not doubled by it.
constexpr size_t Alignment = 8;
constexpr uint32_t LiveMark = 0xB1;
constexpr uint32_t FreeMark = 0xF4;

struct BlockHeader {
    uint32_t size;
    uint32_t check;  // the puddle's slot, shifted, and the live or free mark

    uint32_t puddle() const { return check >> 8; }
    uint32_t mark() const { return check & 0xFF; }
    static uint32_t checkOf(uint32_t puddle, uint32_t mark) { return (puddle << 8) | mark; }
};
static_assert(sizeof(BlockHeader) == Alignment);
// Slots a pool's puddles can number.
constexpr uint32_t MostPuddles = uint32_t{1} << 24;

size_t roundUp(size_t size) { return (size + Alignment - 1) & ~(Alignment - 1); }

// A pool's puddles grow with the pool, up to the size of a huge page: a
// list of a hundred thousand rows then takes a few puddles, not thousands.
// Puddles of that size are mapped on huge-page bounds and asked to be backed
// by huge pages, so that filling them costs a few page faults, not one per
// 4 KB (a first touch of memory is the dearest part of filling a big list).
constexpr size_t HugePage = size_t{2} << 20;

// A mapping of size bytes (a multiple of HugePage) on a HugePage bound.
char* mapHuge(size_t size) {
    const size_t mapped = size + HugePage;
    void* at = ::mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (at == MAP_FAILED) return nullptr;
    char* const start = static_cast<char*>(at);
    char* const aligned =
        reinterpret_cast<char*>((reinterpret_cast<uintptr_t>(start) + HugePage - 1) & ~(uintptr_t(HugePage) - 1));
    if (aligned > start) ::munmap(start, static_cast<size_t>(aligned - start));
    char* const end = aligned + size;
    if (start + mapped > end) ::munmap(end, static_cast<size_t>(start + mapped - end));
    ::madvise(aligned, size, MADV_HUGEPAGE);
    return aligned;
}

// A large puddle is a mapping of its own, so that it goes back to the
// system the moment it is released; from the heap, a freed large block
// would stay with the process as long as anything lies above it.
constexpr size_t MappedPuddle = size_t{128} << 10;
using standin::detail::pageRounded;

char* mapPlain(size_t size) {
    void* at = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    return at == MAP_FAILED ? nullptr : static_cast<char*>(at);
}

// A mapped puddle is made resident a step ahead of its use, sixteen pages
// at a time.
constexpr size_t PopulateStep = size_t{64} << 10;

struct Puddle {
    char* base = nullptr;
    size_t size = 0;
    size_t used = 0;
    size_t live = 0;  // blocks handed out and not freed
    bool mapped = false;  // a mapping of its own, not from the heap
    size_t ready = 0;  // bytes from base made resident ahead of use (mapped, not huge)

    void prepare() {
        if (!mapped || used <= ready || size % HugePage == 0) return;
        const size_t end = std::min(pageRounded(size), std::max(pageRounded(used), ready + PopulateStep));
        standin::detail::makeResident(base + ready, base + end);
        ready = end;
    }
};

struct Pool {
    ULONG flags;
    ULONG puddleSize;
    ULONG threshSize;
    std::vector<Puddle> puddles;          // slots; a released puddle leaves its slot empty
    std::vector<uint32_t> emptySlots;
    std::map<const char*, uint32_t> byBase;  // finds the puddle of a block
    uint32_t current = UINT32_MAX;        // the puddle new small blocks come from
    size_t live = 0;

    ~Pool() { releaseAll(); }

    void releaseAll() {
        for (Puddle& puddle : puddles)
            if (puddle.base) freePuddle(puddle);
        puddles.clear();
        emptySlots.clear();
        byBase.clear();
        current = UINT32_MAX;
        live = 0;
    }

    static void poison(void* at, size_t size) {
        (void)at; (void)size;
#if QUILLMERE_ASAN_POOLS
        ASAN_POISON_MEMORY_REGION(at, size);
#endif
    }
    static void unpoison(void* at, size_t size) {
        (void)at; (void)size;
#if QUILLMERE_ASAN_POOLS
        ASAN_UNPOISON_MEMORY_REGION(at, size);
#endif
    }

    static void freePuddle(Puddle& puddle) {
        unpoison(puddle.base, puddle.size);
        if (puddle.mapped)
            ::munmap(puddle.base, pageRounded(puddle.size));
        else
            std::free(puddle.base);
    }

    // The size of the next puddle for small blocks: as much as the pool
    // holds already, so the puddles grow as the pool does, and huge pages
    // once it holds a whole one: a list that big is likely to grow on, and
    // the part of a huge page it does not use (all of it is resident from
    // its first touch) is then at most as much as the pool already holds.
    size_t nextPuddleSize(size_t need) const {
        size_t held = 0;
        for (const Puddle& puddle : puddles) held += puddle.size;
        const size_t wanted = std::max<size_t>(roundUp(puddleSize) + sizeof(BlockHeader), need);
        if (held >= HugePage && wanted <= HugePage) return HugePage;
        return std::max(wanted, held);
    }

    // own: the puddle of one block above the threshold; one of a huge page
    // or more is made of whole huge pages, the room after the block never
    // touched (not resident).
    uint32_t newPuddle(size_t size, bool own = false) {
        if (emptySlots.empty() && puddles.size() >= MostPuddles) return UINT32_MAX;
        if (own && size >= HugePage) size = (size + HugePage - 1) & ~(HugePage - 1);
        const bool huge = size % HugePage == 0;
        const bool mapped = huge || size >= MappedPuddle;
        char* base = huge     ? mapHuge(size)
                     : mapped ? mapPlain(pageRounded(size))
                              : static_cast<char*>(std::malloc(size));
        if (!base) return UINT32_MAX;
        poison(base, size);
        uint32_t slot;
        if (!emptySlots.empty()) {
            slot = emptySlots.back();
            emptySlots.pop_back();
        } else {
            slot = static_cast<uint32_t>(puddles.size());
            puddles.emplace_back();
        }
        puddles[slot] = Puddle{base, size, 0, 0, mapped};
        byBase[base] = slot;
        return slot;
    }

    void releasePuddle(uint32_t slot) {
        Puddle& puddle = puddles[slot];
        byBase.erase(puddle.base);
        freePuddle(puddle);
        puddle = Puddle{};
        emptySlots.push_back(slot);
        if (current == slot) current = UINT32_MAX;
    }

    void* allocate(size_t size) {
        const size_t need = sizeof(BlockHeader) + roundUp(size);
        uint32_t slot;
        if (size > threshSize) {
            slot = newPuddle(need, true);
        } else {
            if (current == UINT32_MAX || puddles[current].size - puddles[current].used < need) {
                // A puddle that still holds blocks stays until they are freed.
                if (current != UINT32_MAX && puddles[current].live == 0) releasePuddle(current);
                current = newPuddle(nextPuddleSize(need));
            }
            slot = current;
        }
        if (slot == UINT32_MAX) return nullptr;
        Puddle& puddle = puddles[slot];
        char* at = puddle.base + puddle.used;
        puddle.used += need;
        // Only the puddles small blocks are carved from: a block of its own
        // takes memory as its owner writes it, as before.
        if (size <= threshSize) puddle.prepare();
        ++puddle.live;
        ++live;
        unpoison(at, need);
        auto* header = reinterpret_cast<BlockHeader*>(at);
        *header = BlockHeader{static_cast<uint32_t>(size), BlockHeader::checkOf(slot, LiveMark)};
        poison(header, sizeof(BlockHeader));
        char* memory = at + sizeof(BlockHeader);
        if (flags & MEMF_CLEAR) std::memset(memory, 0, size);
        return memory;
    }

    // The header of a live block of this pool, or null.
    BlockHeader* headerOf(const void* memory) {
        const char* p = static_cast<const char*>(memory);
        auto it = byBase.upper_bound(p);
        if (it == byBase.begin()) return nullptr;
        --it;
        const Puddle& puddle = puddles[it->second];
        if (p < puddle.base + sizeof(BlockHeader) || p >= puddle.base + puddle.used) return nullptr;
        if ((p - puddle.base) % Alignment != 0) return nullptr;
        auto* header = reinterpret_cast<BlockHeader*>(const_cast<char*>(p) - sizeof(BlockHeader));
        unpoison(header, sizeof(BlockHeader));
        if (header->mark() != LiveMark || header->puddle() != it->second) {
            poison(header, sizeof(BlockHeader));
            return nullptr;
        }
        return header;
    }

    void release(BlockHeader* header) {
        const uint32_t slot = header->puddle();
        header->check = BlockHeader::checkOf(slot, FreeMark);
        poison(header, sizeof(BlockHeader) + roundUp(header->size));
        --live;
        if (--puddles[slot].live == 0) {
            if (slot == current)
                puddles[slot].used = 0;  // handed out again from the start
            else
                releasePuddle(slot);
        }
    }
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

// Under the pools' lock.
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
    auto* pool = new Pool{requirements, puddleSize, threshSize, {}, {}, {}, UINT32_MAX, 0};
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
    delete pool;
}

APTR AllocPooled(APTR poolHeader, ULONG memSize) {
    if (!poolHeader || memSize == 0) return nullptr;
    if (standin::detail::shouldFail(standin::Failure::Allocation)) return nullptr;
    std::lock_guard lock(pools().mutex);  // pools are shared between tasks (MEMF_SEM_PROTECTED or not)
    Pool* pool = findPool(poolHeader);
    if (!pool) return nullptr;
    return pool->allocate(memSize);
}

void FreePooled(APTR poolHeader, APTR memory, ULONG memSize) {
    if (!poolHeader || !memory) return;
    std::lock_guard lock(pools().mutex);
    Pool* pool = findPool(poolHeader);
    if (!pool) return;
    BlockHeader* header = pool->headerOf(memory);
    if (!header) {
        std::fprintf(stderr, "exec: FreePooled(%p, %p, %lu) of a block not in the pool\n", poolHeader, memory,
                     static_cast<unsigned long>(memSize));
        return;
    }
    if (header->size != memSize) {
        // The platform's pools need the allocated size back; a wrong one
        // corrupts the pool there.
        char text[96];
        std::snprintf(text, sizeof text, "FreePooled(%p, %p, %lu) of a block of %lu bytes", poolHeader, memory,
                      static_cast<unsigned long>(memSize), static_cast<unsigned long>(header->size));
        standin::detail::recordProtocolError("pool-size-mismatch", text);
    }
    pool->release(header);
}

void AOS_EmptyPool(APTR poolHeader) {
    if (!poolHeader) return;
    std::lock_guard lock(pools().mutex);
    Pool* pool = findPool(poolHeader);
    if (!pool) {
        std::fprintf(stderr, "exec: AOS_EmptyPool(%p) of an unknown pool\n", poolHeader);
        return;
    }
    pool->releaseAll();
}

APTR AllocVecPooled(APTR poolHeader, ULONG memSize) { return AllocPooled(poolHeader, memSize); }

void FreeVecPooled(APTR poolHeader, APTR memory) {
    if (!poolHeader || !memory) return;
    ULONG size = 0;
    {
        std::lock_guard lock(pools().mutex);
        Pool* pool = findPool(poolHeader);
        if (!pool) return;
        if (const BlockHeader* header = pool->headerOf(memory)) {
            size = header->size;
            Pool::poison(const_cast<BlockHeader*>(header), sizeof(BlockHeader));
        }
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
    for (Pool* pool : pools().pools) n += pool->live;
    return n;
}
