#pragma once

#include "MUI/Notify/GroupNotifyDestination.hpp"

namespace MUI {

// A cycle gadget as a notification target. Setters take the value and a notify flag: with
// notify the rule sends MUIM_Set, without it MUIM_NoNotifySet.
class CycleNotifyDestination : public GroupNotifyDestination {
public:
    using GroupNotifyDestination::GroupNotifyDestination;

    CycleNotifyDestination& setActive(ULONG value, bool notify)
    {
        setAttribute(MUIA_Cycle_Active, value, notify);
        return *this;
    }
    CycleNotifyDestination& setActive(bool notify)
    {
        setToTrigger(MUIA_Cycle_Active, notify);
        return *this;
    }
    CycleNotifyDestination& setEntries(const char* const* entries, bool notify)
    {
        setAttribute(MUIA_Cycle_Entries, reinterpret_cast<IPTR>(entries), notify);
        return *this;
    }
    CycleNotifyDestination& setEntries(bool notify)
    {
        setToTrigger(MUIA_Cycle_Entries, notify);
        return *this;
    }
};

}  // namespace MUI
