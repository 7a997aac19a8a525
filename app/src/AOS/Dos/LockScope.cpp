/*
 * Takes a shared lock on a path, or adopts one, and has both constructors pass it to examine,
 * which fills in the fields that describe the object. The destructor unlocks whatever lock is
 * still held, so release must come before the scope ends when the lock has gone to another owner.
 */
#include "AOS/Dos/LockScope.hpp"

#include <stdexcept>

#include <dos/dos.h>
#include <proto/dos.h>

namespace AOS::Dos {

LockScope::LockScope(const std::string& path, bool throwOnError, Contents contents)
    : fib(DOS_FIB)
    , path(path)
{
    static const char* const signature = "AOS::Dos::LockScope::LockScope(const string&, bool)";
    lock = Lock(path.c_str(), SHARED_LOCK);
    if (lock == 0) {
        if (throwOnError)
            throw std::runtime_error(std::string(signature) + " Lock(\"" + path + "\", SHARED_LOCK) failed!");
        return;
    }
    examine(signature, throwOnError, contents);
}

LockScope::LockScope(BPTR adopted, bool throwOnError, Contents contents)
    : fib(DOS_FIB)
{
    static const char* const signature = "AOS::Dos::LockScope::LockScope(BPTR, bool)";
    // Owned from this point: if examine throws, it has already unlocked the adopted lock, and the
    // caller must not unlock it again.
    lock = adopted;
    if (lock == 0) {
        if (throwOnError)
            throw std::runtime_error(std::string(signature) + " pointer to lock is null!");
        return;
    }
    examine(signature, throwOnError, contents);
}

LockScope::~LockScope()
{
    if (lock != 0)
        UnLock(lock);
}

void LockScope::examine(const char* signature, bool throwOnError, Contents contents)
{
    FileInfoBlock* const block = fib.fileInfoBlock();
    examined = Examine(lock, block) != 0;
    if (!examined) {
        if (throwOnError) {
            // The destructor does not run for a throwing constructor.
            UnLock(lock);
            lock = 0;
            throw std::runtime_error(std::string(signature) + " Examine(..) failed!");
        }
        // The lock stays held although nothing is known about the object, so callers that need the
        // type must test examined and not just lock.
        return;
    }

    isFile = block->fib_DirEntryType < 0;
    isDirectory = block->fib_DirEntryType > 0;
    if (isFile) {
        isEmpty = block->fib_Size == 0;
    } else if (isDirectory && contents == Contents::Read) {
        isEmpty = ExNext(lock, block) == 0;
        // ExNext left the first entry in the block: describe the locked
        // object again for whoever reads it afterwards.
        Examine(lock, block);
    }
}

}  // namespace AOS::Dos
