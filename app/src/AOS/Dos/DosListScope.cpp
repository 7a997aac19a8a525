/*
 * Unlocking needs the kinds given at locking, so flags are kept; a refused lock is not undone.
 */
#include "AOS/Dos/DosListScope.hpp"

#include <dos/dosextens.h>
#include <proto/dos.h>

namespace AOS::Dos {

DosListScope::DosListScope(ULONG flags)
    : dosList(LockDosList(flags))
    , flags(flags)
{
}

DosListScope::~DosListScope()
{
    if (dosList != nullptr)
        UnLockDosList(flags);
}

}  // namespace AOS::Dos
