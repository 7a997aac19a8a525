/*
 * Ties an exec memory pool to an object: the constructor creates it, allocate and free work on it,
 * and the destructor deletes it along with the blocks still in use.
 */
#include "AOS/Exec/PoolScope.hpp"

#include <stdexcept>
#include <string>

#include <exec/memory.h>
#include <proto/exec.h>

namespace AOS::Exec {

PoolScope::PoolScope(ULONG size)
    : PoolScope(size, size)
{
}

PoolScope::PoolScope(ULONG puddleSize, ULONG thresholdSize)
    : memoryPool(CreatePool(MEMF_PUBLIC, puddleSize, thresholdSize))
{
    if (memoryPool == nullptr)
        throw std::runtime_error("AOS::Exec::PoolScope::PoolScope(long unsigned int, long unsigned int)"
                                 " CreatePool(MEMF_PUBLIC,"
                                 + std::to_string(puddleSize) + "," + std::to_string(thresholdSize)
                                 + ") failed!");
}

PoolScope::~PoolScope()
{
    if (memoryPool != nullptr)
        DeletePool(memoryPool);
}

APTR PoolScope::allocate(ULONG size) const
{
    return AllocPooled(memoryPool, size);
}

void PoolScope::free(APTR memory, ULONG size) const
{
    // The size must be the one given to allocate, since the pool does not record it. A null memory
    // is skipped.
    if (memory != nullptr)
        FreePooled(memoryPool, memory, size);
}

}  // namespace AOS::Exec
