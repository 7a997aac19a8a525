#include "Components/MCC/ContentRowBlocks.hpp"

#include <cstdint>
#include <cstdlib>
#include <new>

#include "Components/MCC/BlockChunks.hpp"
#include "Components/MCC/ContentListRow.hpp"
#include "Components/MCC/ContentRowStore.hpp"

namespace Components::MCC {

namespace {

// Blocks lie on their own size's bound, so a row finds its block's header
// from its address alone.
constexpr std::size_t BlockSize = std::size_t{16} << 10;
constexpr std::size_t RowAlignment = 8;

constexpr std::size_t aligned(std::size_t size)
{
    return (size + RowAlignment - 1) & ~(RowAlignment - 1);
}

// Set while a fill hands its rows over; lists are filled on one task, and
// each thread has its own.
thread_local bool handing = false;

// The blocks of this thread's lists, kept for the next fill up to a bound
// when let go: a list filled again after a clear (the next file's diff)
// then writes to memory it has touched before, and a clear does not hand
// the memory back to the system only for the next fill to fault it in
// again.
class SpareBlocks {
public:
    static constexpr std::size_t MostKept = 256;  // 4 MB

    ~SpareBlocks() { gone = true; }

    // None once the thread's spares went (at its end): a row then goes to
    // its list on its own.
    void* take() { return gone ? nullptr : chunks.take(); }

    // A block let go after the spares went stays where it is: its chunk
    // may hold others still in use.
    void give(void* block)
    {
        if (!gone) {
            chunks.give(block);
        }
    }

private:
    BlockChunks chunks{BlockSize, MostKept};
    // A plain flag outlives the spares.
    static thread_local bool gone;
};

thread_local bool SpareBlocks::gone = false;
thread_local SpareBlocks spares;

}  // namespace

struct ContentRowBlocks::Header {
    std::size_t holders = 1;  // the writer, while the block is open, and each row written in it
    std::size_t used = 0;     // bytes from the block's start, the header's included
};

namespace {

constexpr std::size_t FirstRow = aligned(sizeof(ContentRowBlocks::Header));

}  // namespace

ContentRowBlocks::~ContentRowBlocks()
{
    if (open != nullptr) {
        release(open);
    }
}

APTR ContentRowBlocks::add(const ContentListRow& row)
{
    return ContentRowStore::constructIn(row, ContentRowStore::Room{&ContentRowBlocks::room, this, true});
}

APTR ContentRowBlocks::add(const ContentRowStore::KeptLine& row)
{
    return ContentRowStore::constructIn(row, ContentRowStore::Room{&ContentRowBlocks::room, this, true});
}

void* ContentRowBlocks::room(void* context, std::size_t size)
{
    auto& self = *static_cast<ContentRowBlocks*>(context);
    size = aligned(size);
    if (size > BlockSize - FirstRow) {
        // A row bigger than a block (a long line whose texts have no lasting
        // copy) gets a block of its own, on the same bound, so that its
        // header is found the same way; it is freed with the row.
        const std::size_t whole = (FirstRow + size + BlockSize - 1) & ~(BlockSize - 1);
        void* const memory = std::aligned_alloc(BlockSize, whole);
        if (memory == nullptr) {
            return nullptr;
        }
        return reinterpret_cast<char*>(new (memory) Header{1, FirstRow + size}) + FirstRow;
    }
    if (self.open == nullptr || self.open->used + size > BlockSize) {
        void* const memory = spares.take();
        if (memory == nullptr) {
            return nullptr;
        }
        if (self.open != nullptr) {
            release(self.open);
        }
        self.open = new (memory) Header{1, FirstRow};
    }
    char* const at = reinterpret_cast<char*>(self.open) + self.open->used;
    self.open->used += size;
    ++self.open->holders;
    return at;
}

namespace {

ContentRowBlocks::Header* blockOf(const void* stored)
{
    return reinterpret_cast<ContentRowBlocks::Header*>(reinterpret_cast<std::uintptr_t>(stored) &
                                                        ~std::uintptr_t{BlockSize - 1});
}

}  // namespace

APTR ContentRowBlocks::adopt(APTR stored)
{
    // The row's hold on its block passes to the list entry.
    return stored;
}

void ContentRowBlocks::release(const void* stored)
{
    Header* const block = blockOf(stored);
    if (--block->holders == 0) {
        const bool ownBlock = block->used > BlockSize;
        block->~Header();
        if (ownBlock) {
            std::free(block);
        } else {
            spares.give(block);
        }
    }
}

ContentRowBlocks::HandOver::HandOver()
{
    handing = true;
}

ContentRowBlocks::HandOver::~HandOver()
{
    handing = false;
}

bool ContentRowBlocks::handingOver()
{
    return handing;
}

}  // namespace Components::MCC
