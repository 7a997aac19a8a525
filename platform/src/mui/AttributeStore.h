#pragma once

// An object's stored attribute values, by id. Objects hold a handful of
// values each and thousands of objects are made at a start: a vector
// searched in place costs one allocation where a hash map costs one per
// value and a bucket array, and it is as quick to search at these sizes.

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

#include <exec/types.h>

namespace sim::detail {

class AttributeStore {
public:
    using value_type = std::pair<ULONG, IPTR>;
    using iterator = std::vector<value_type>::iterator;
    using const_iterator = std::vector<value_type>::const_iterator;

    iterator find(ULONG id)
    {
        return std::find_if(values.begin(), values.end(), [id](const value_type &entry) { return entry.first == id; });
    }
    const_iterator find(ULONG id) const
    {
        return std::find_if(values.begin(), values.end(), [id](const value_type &entry) { return entry.first == id; });
    }
    iterator end() { return values.end(); }
    const_iterator end() const { return values.end(); }
    std::size_t count(ULONG id) const { return find(id) == end() ? 0 : 1; }

    // The value of id, stored as 0 when there was none.
    IPTR &operator[](ULONG id)
    {
        if (const iterator found = find(id); found != end()) {
            return found->second;
        }
        if (values.empty()) {
            values.reserve(8);
        }
        values.emplace_back(id, 0);
        return values.back().second;
    }

private:
    std::vector<value_type> values;
};

}  // namespace sim::detail
