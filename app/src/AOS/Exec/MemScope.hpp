#pragma once

#include <exec/types.h>

namespace AOS::Exec {

// A block from exec AllocMem. A size of 0 allocates nothing (the scope is
// empty); a failed allocation always throws std::runtime_error.
class MemScope {
public:
    MemScope(ULONG size, ULONG flags);
    ~MemScope();

    MemScope(const MemScope&) = delete;
    MemScope& operator=(const MemScope&) = delete;

    APTR memory() const { return block; }
    ULONG size() const { return blockSize; }

private:
    APTR block = nullptr;
    ULONG blockSize;
};

}  // namespace AOS::Exec
