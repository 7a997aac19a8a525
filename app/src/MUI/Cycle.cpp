/*
 * Writes the active entry and the entry array of a cycle object as attributes, and builds the
 * notification destination that targets such an object.
 */
#include "MUI/Cycle.hpp"

#include "MUI/Notifier.hpp"

namespace MUI {

Cycle& Cycle::setActive(LONG active)
{
    set(MUIA_Cycle_Active, active);
    return *this;
}

Cycle& Cycle::setActive(ULONG active)
{
    set(MUIA_Cycle_Active, active);
    return *this;
}

Cycle& Cycle::setEntries(const char* const* entries)
{
    set(MUIA_Cycle_Entries, entries);
    return *this;
}

CycleNotifyDestination Notifier::to(const Cycle& target) const
{
    return {*this, target.object()};
}

}  // namespace MUI
