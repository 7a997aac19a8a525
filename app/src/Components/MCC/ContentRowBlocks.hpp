#pragma once

#include <cstddef>

#include <exec/types.h>

namespace Components::MCC {

struct ContentListRow;
namespace ContentRowStore {
struct KeptLine;
}

// Rows written in the diff lists' stored form (ContentRowStore) many to a
// block of their own, and handed to a list as they are: filling a list of
// many rows costs an allocation a block and clearing it a count a row, not
// a pool allocation and release each. A block goes when its writer and
// every list entry in it have let go of it; the blocks are cut from big
// chunks (BlockChunks), which keep a freed block for the next fill.
class ContentRowBlocks {
public:
    ContentRowBlocks() = default;
    ~ContentRowBlocks();
    ContentRowBlocks(const ContentRowBlocks&) = delete;
    ContentRowBlocks& operator=(const ContentRowBlocks&) = delete;

    // The row written into the open block (a new one when it is full; a
    // row too big for a block gets one of its own), or null when no memory
    // is left: such a row goes to the list as a row of its own. A row
    // written holds its block until it is released: every row written must
    // go to a list.
    APTR add(const ContentListRow& row);
    APTR add(const ContentRowStore::KeptLine& row);

    // While one lives, a diff list takes each entry inserted as a row that
    // add wrote: every entry of such an insertion must be one.
    class HandOver {
    public:
        HandOver();
        ~HandOver();
        HandOver(const HandOver&) = delete;
        HandOver& operator=(const HandOver&) = delete;
    };
    static bool handingOver();

    // A list took the row: the row's hold on its block is the list's now.
    static APTR adopt(APTR stored);
    static void release(const void* stored);

    // A block's count of holders and its use, at its start.
    struct Header;

private:
    static void* room(void* context, std::size_t size);

    Header* open = nullptr;
};

}  // namespace Components::MCC
