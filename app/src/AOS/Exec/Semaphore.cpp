/*
 * Wraps exec's signal semaphore; SemaphoreScope pairs obtain with release, so that early returns
 * and exceptions give it back too.
 */
#include "AOS/Exec/Semaphore.hpp"

#include <proto/exec.h>

namespace AOS::Exec {

Semaphore::Semaphore()
{
    InitSemaphore(&signalSemaphore);
}

void Semaphore::obtain()
{
    ObtainSemaphore(&signalSemaphore);
}

void Semaphore::release()
{
    ReleaseSemaphore(&signalSemaphore);
}

SemaphoreScope::SemaphoreScope(Semaphore& semaphore)
    : held(semaphore)
{
    held.obtain();
}

SemaphoreScope::~SemaphoreScope()
{
    held.release();
}

}  // namespace AOS::Exec
