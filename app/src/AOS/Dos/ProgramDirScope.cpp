/*
 * Locks a path and makes it the program directory, keeping the former one until the destructor
 * puts it back. Scopes must therefore end in the reverse order of their creation.
 */
#include "AOS/Dos/ProgramDirScope.hpp"

#include <iostream>
#include <stdexcept>

#include <dos/dos.h>
#include <proto/dos.h>

namespace AOS::Dos {

ProgramDirScope::ProgramDirScope(const std::string& path, bool throwOnError)
    : path(path)
    , programLock(Lock(path.c_str(), SHARED_LOCK))
{
    if (programLock == 0) {
        const std::string message = "AOS::Dos::ProgramDirScope::ProgramDirScope(const string&, bool)"
                                    " Lock("
            + path + ", ACCESS_READ) failed!";
        if (throwOnError)
            throw std::runtime_error(message);
        std::cerr << message << "\n";
        return;
    }
    previous = SetProgramDir(programLock);
}

ProgramDirScope::~ProgramDirScope()
{
    if (programLock == 0)
        return;
    // Restored before the unlock, so that the program directory never refers to a lock already
    // given up.
    SetProgramDir(previous);
    UnLock(programLock);
}

}  // namespace AOS::Dos
