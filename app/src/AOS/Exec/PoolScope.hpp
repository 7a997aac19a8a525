#pragma once

#include <exec/types.h>

namespace AOS::Exec {

// An exec memory pool (MEMF_PUBLIC); deleting it frees every block taken
// from it. A failed creation always throws std::runtime_error.
class PoolScope {
public:
    explicit PoolScope(ULONG size);  // puddle and threshold alike
    PoolScope(ULONG puddleSize, ULONG thresholdSize);
    ~PoolScope();

    PoolScope(const PoolScope&) = delete;
    PoolScope& operator=(const PoolScope&) = delete;

    APTR pool() const { return memoryPool; }

    // A block of the pool, or nullptr.
    APTR allocate(ULONG size) const;
    void free(APTR memory, ULONG size) const;

private:
    APTR memoryPool;
};

}  // namespace AOS::Exec
