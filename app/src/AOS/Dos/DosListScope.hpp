#pragma once

#include <exec/types.h>

struct DosList;

namespace AOS::Dos {

// Holds the DOS list locked with the given flags (LDF_READ or LDF_WRITE
// and the kinds). A null list means the lock was not granted.
class DosListScope {
public:
    explicit DosListScope(ULONG flags);
    ~DosListScope();

    DosListScope(const DosListScope&) = delete;
    DosListScope& operator=(const DosListScope&) = delete;

    DosList* list() const { return dosList; }

private:
    DosList* dosList;
    ULONG flags;
};

}  // namespace AOS::Dos
