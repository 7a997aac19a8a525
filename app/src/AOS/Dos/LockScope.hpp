#pragma once

#include <string>

#include <exec/types.h>

#include "AOS/Dos/DosObjectScope.hpp"

namespace AOS::Dos {

// A shared lock on a path together with what Examine found. Allocating the
// examination block always throws on failure; a failed Lock or Examine
// throws only with throwOnError, and otherwise leaves lock 0 or examined
// false. The fields are read directly.
class LockScope {
public:
    // Whether a drawer's entries are read to tell isEmpty. A drawer taken
    // only to run a command in needs none of them, and reading them costs
    // as much as the drawer is large.
    enum class Contents { Read, Unread };

    LockScope(const std::string& path, bool throwOnError, Contents contents = Contents::Read);
    // Adopts a lock (unlocked by this scope).
    LockScope(BPTR lock, bool throwOnError, Contents contents = Contents::Read);
    ~LockScope();

    LockScope(const LockScope&) = delete;
    LockScope& operator=(const LockScope&) = delete;

    // Gives the lock up without unlocking it (handed to a command or an assign).
    void release() { lock = 0; }

    BPTR lock = 0;
    bool examined = false;
    DosObjectScope fib;        // describes the locked object itself
    bool isFile = false;       // entry type < 0
    bool isDirectory = false;  // entry type > 0
    bool isEmpty = false;      // a file of size 0 or a directory without entries (Contents::Read)
    std::string path;          // empty when the lock was adopted

private:
    void examine(const char* signature, bool throwOnError, Contents contents);
};

}  // namespace AOS::Dos
