#pragma once

#include "MUI/Notify/AreaNotifyDestination.hpp"

namespace MUI {

// A group as a notification target. Setters take the value and a notify flag: with
// notify the rule sends MUIM_Set, without it MUIM_NoNotifySet.
class GroupNotifyDestination : public AreaNotifyDestination {
public:
    using AreaNotifyDestination::AreaNotifyDestination;

    GroupNotifyDestination& setActivePage(ULONG page, bool notify)
    {
        setAttribute(MUIA_Group_ActivePage, page, notify);
        return *this;
    }
    GroupNotifyDestination& setActivePage(LONG page, bool notify)
    {
        setAttribute(MUIA_Group_ActivePage, static_cast<IPTR>(static_cast<SIPTR>(page)), notify);
        return *this;
    }
    // The page follows the source's new value.
    GroupNotifyDestination& setActivePage(bool notify)
    {
        setToTrigger(MUIA_Group_ActivePage, notify);
        return *this;
    }
};

}  // namespace MUI
