#pragma once

#include <exec/types.h>

namespace AOS::Dos {

// Makes a lock the current directory; the previous one comes back at the end.
// The lock stays the caller's.
class CurrentDirScope {
public:
    explicit CurrentDirScope(BPTR lock);
    ~CurrentDirScope();

    CurrentDirScope(const CurrentDirScope&) = delete;
    CurrentDirScope& operator=(const CurrentDirScope&) = delete;

    BPTR previous() const { return previousLock; }

private:
    BPTR previousLock;
};

}  // namespace AOS::Dos
