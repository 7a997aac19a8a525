/*
 * CurrentDir returns the lock it replaces, which the destructor makes current again.
 */
#include "AOS/Dos/CurrentDirScope.hpp"

#include <proto/dos.h>

namespace AOS::Dos {

CurrentDirScope::CurrentDirScope(BPTR lock)
    : previousLock(CurrentDir(lock))
{
}

CurrentDirScope::~CurrentDirScope()
{
    CurrentDir(previousLock);
}

}  // namespace AOS::Dos
