/*
 * Grows and edits a contiguous array of entry pointers that lives on the heap while small and in
 * an anonymous mapping once large. Growth is the one point where storage changes kind, and it goes
 * from heap to mapping, not back. The mapped flag must match the storage, as it decides how the
 * array is released.
 */
#include "mui/classes/EntryArray.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

#include "exec/Resident.h"

namespace sim::detail {

namespace {

using standin::detail::pageRounded;

// From this size on the array is a mapping of its own.
constexpr std::size_t MappedBytes = std::size_t{128} << 10;

}  // namespace

EntryArray::~EntryArray()
{
    if (mapped) {
        ::munmap(items, pageRounded(room * sizeof(APTR)));
    } else {
        std::free(items);
    }
}

// Callers ask for more than the present room, so a mapped array stays above the threshold and
// never reaches realloc. On failure it throws before items, room or mapped change, leaving the old
// array usable.
void EntryArray::grow(std::size_t wanted)
{
    std::size_t bytes = wanted * sizeof(APTR);
    void *moved = nullptr;
    if (bytes >= MappedBytes) {
        bytes = pageRounded(bytes);
        if (mapped) {
            moved = ::mremap(items, pageRounded(room * sizeof(APTR)), bytes, MREMAP_MAYMOVE);
        } else {
            moved = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
            if (moved != MAP_FAILED && count > 0) {
                std::memcpy(moved, items, count * sizeof(APTR));
            }
            if (moved != MAP_FAILED) {
                std::free(items);
            }
        }
        if (moved == MAP_FAILED) {
            throw std::bad_alloc();
        }
        mapped = true;
    } else {
        moved = std::realloc(items, bytes);
        if (!moved) {
            throw std::bad_alloc();
        }
    }
    items = static_cast<APTR *>(moved);
    // Page rounding can give more room than was asked for; recording it here lets later insertions
    // use it.
    room = bytes / sizeof(APTR);
}

void EntryArray::prepare(std::size_t more)
{
    const std::size_t wanted = count + more;
    if (wanted > room) {
        // With 100 entries, room for 128 and 50 more wanted, this asks for max(150, 256, 16) =
        // 256.
        grow(std::max({wanted, 2 * room, std::size_t{16}}));
    }
    if (mapped && more > 0) {
        // The pages the new entries go to.
        standin::detail::makeResident(items + count, items + wanted);
    }
}

void EntryArray::insert(const_iterator at, APTR entry)
{
    // The index is taken before growing, which may move the array and leave the iterator dangling.
    const auto index = static_cast<std::size_t>(at - items);
    if (count == room) {
        grow(std::max<std::size_t>(2 * room, 16));
    }
    std::memmove(items + index + 1, items + index, (count - index) * sizeof(APTR));
    items[index] = entry;
    ++count;
}

// The iterator must point at an existing entry, not at end(), or the count of entries to move
// would wrap around.
void EntryArray::erase(const_iterator at)
{
    const auto index = static_cast<std::size_t>(at - items);
    std::memmove(items + index, items + index + 1, (count - index - 1) * sizeof(APTR));
    --count;
}

}  // namespace sim::detail
