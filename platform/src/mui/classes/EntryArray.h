#pragma once

// The entry pointers of a list. A big list is grown without copying: from
// 128 KB on the array is a mapping of its own, which grows by moving its
// pages, not their contents, and the part about to be filled is made
// resident in one call instead of a page fault per 4 KB.

#include <algorithm>
#include <cstddef>
#include <vector>

#include <exec/types.h>

namespace sim::detail {

class EntryArray {
public:
    using iterator = APTR *;
    using const_iterator = APTR const *;

    EntryArray() = default;
    ~EntryArray();
    EntryArray(const EntryArray &) = delete;
    EntryArray &operator=(const EntryArray &) = delete;

    std::size_t size() const { return count; }
    bool empty() const { return count == 0; }
    std::size_t capacity() const { return room; }

    iterator begin() { return items; }
    iterator end() { return items + count; }
    const_iterator begin() const { return items; }
    const_iterator end() const { return items + count; }
    APTR &operator[](std::size_t index) { return items[index]; }
    APTR operator[](std::size_t index) const { return items[index]; }

    // Room for `more` entries beyond the present ones (grown at least
    // twofold), made resident where a mapping holds it.
    void prepare(std::size_t more);
    void push_back(APTR entry)
    {
        if (count == room) {
            grow(std::max<std::size_t>(2 * room, 16));
        }
        items[count++] = entry;
    }
    void insert(const_iterator at, APTR entry);
    void erase(const_iterator at);
    void clear() { count = 0; }

    std::vector<APTR> copy() const { return {begin(), end()}; }

private:
    void grow(std::size_t wanted);

    APTR *items = nullptr;
    std::size_t count = 0;
    std::size_t room = 0;
    bool mapped = false;
};

}  // namespace sim::detail
