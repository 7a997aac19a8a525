/*
 * Pairs AllocMem with FreeMem, which needs the same size again, so the constructor keeps it for
 * the destructor.
 */
#include "AOS/Exec/MemScope.hpp"

#include <stdexcept>
#include <string>

#include <proto/exec.h>

namespace AOS::Exec {

MemScope::MemScope(ULONG size, ULONG flags)
    : blockSize(size)
{
    // Leaves block null, which the destructor takes as nothing to free.
    if (size == 0)
        return;
    block = AllocMem(size, flags);
    if (block == nullptr)
        throw std::runtime_error("AOS::Exec::MemScope::MemScope(long unsigned int, long unsigned int)"
                                 " AllocMem("
                                 + std::to_string(size) + "," + std::to_string(flags) + ") failed!");
}

MemScope::~MemScope()
{
    if (block != nullptr)
        FreeMem(block, blockSize);
}

}  // namespace AOS::Exec
