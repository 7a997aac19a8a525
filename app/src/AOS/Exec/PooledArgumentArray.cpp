/*
 * Builds the argument array in two steps, first the pointer table and then one copy per text. Both
 * come from the same pool, so no block has to be freed singly.
 */
#include "AOS/Exec/PooledArgumentArray.hpp"

#include <stdexcept>

#include <proto/exec.h>

#include "AOS/StringUtils.hpp"

namespace AOS::Exec {

namespace {

// A pool needs a non-zero puddle even for an empty list.
ULONG puddleSize(const std::vector<std::string>& texts)
{
    const ULONG size = StringUtils::nullSeparatedSize(texts);
    return size == 0 ? 1 : size;
}

}  // namespace

PooledArgumentArray::PooledArgumentArray(const std::vector<std::string>& texts)
    : pool(puddleSize(texts))
{
    // One entry more for the closing null: two texts need three pointers, 12 bytes where a pointer
    // has 4.
    const auto arraySize = static_cast<ULONG>((texts.size() + 1) * sizeof(STRPTR));
    pointers = static_cast<STRPTR*>(pool.allocate(arraySize));
    if (pointers == nullptr)
        throw std::runtime_error("AOS::Exec::PooledArgumentArray::PooledArgumentArray(const "
                                 "std::vector<std::__cxx11::basic_string<char> >&) AllocPooled failed!");
    for (std::size_t i = 0; i < texts.size(); ++i) {
        // Counts the terminator, which is copied along: "list" takes 5 bytes.
        const auto size = static_cast<ULONG>(texts[i].size() + 1);
        auto* copy = static_cast<STRPTR>(pool.allocate(size));
        // The pool member is already constructed, so a throw from here still deletes it, with the
        // table and the earlier copies.
        if (copy == nullptr)
            throw std::runtime_error("AOS::Exec::PooledArgumentArray::PooledArgumentArray(const "
                                     "std::vector<std::__cxx11::basic_string<char> >&) AllocPooled failed!");
        CopyMem(texts[i].c_str(), copy, size);
        pointers[i] = copy;
    }
    // For an empty list this is the only entry.
    pointers[texts.size()] = nullptr;
}

}  // namespace AOS::Exec
