#pragma once

// Pages of the stand-in's own memory (pool puddles, a pipe's text read
// whole), and making a stretch of them resident ahead of use: one call that
// populates many pages costs far less than the page fault of each first
// touch (on a virtual machine a fault is dear). A kernel that cannot
// populate leaves them to the faults.

#include <sys/mman.h>

#include <cstddef>
#include <cstdint>

#ifndef MADV_POPULATE_WRITE
#define MADV_POPULATE_WRITE 23
#endif

namespace standin::detail {

constexpr std::size_t PageSize = 4096;
constexpr std::size_t HugePageSize = std::size_t{2} << 20;

inline std::size_t pageRounded(std::size_t bytes) { return (bytes + PageSize - 1) & ~(PageSize - 1); }

// Makes the whole pages that hold [from, to) resident; they must lie in a
// writable mapping.
inline void makeResident(const void *from, const void *to)
{
    const auto start = reinterpret_cast<std::uintptr_t>(from) & ~std::uintptr_t{PageSize - 1};
    const auto end = reinterpret_cast<std::uintptr_t>(to);
    if (end > start) {
        ::madvise(reinterpret_cast<void *>(start), pageRounded(end - start), MADV_POPULATE_WRITE);
    }
}

// Asks for huge pages for the whole huge pages that lie in [from, to), so
// that a large buffer costs a page fault every 2 MB instead of every 4 KB.
// The stretches before the first and after the last bound keep small pages.
inline void adviseHugePages(const void *from, const void *to)
{
    const auto start = (reinterpret_cast<std::uintptr_t>(from) + HugePageSize - 1) & ~std::uintptr_t{HugePageSize - 1};
    const auto end = reinterpret_cast<std::uintptr_t>(to) & ~std::uintptr_t{HugePageSize - 1};
    if (end > start) {
        ::madvise(reinterpret_cast<void *>(start), end - start, MADV_HUGEPAGE);
    }
}

}  // namespace standin::detail
