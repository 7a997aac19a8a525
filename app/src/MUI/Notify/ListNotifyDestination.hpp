#pragma once

#include "MUI/Notify/AreaNotifyDestination.hpp"

namespace MUI {

// A list as a notification target. Setters take the value and a notify flag: with
// notify the rule sends MUIM_Set, without it MUIM_NoNotifySet.
class ListNotifyDestination : public AreaNotifyDestination {
public:
    using AreaNotifyDestination::AreaNotifyDestination;

    ListNotifyDestination& setActive(ULONG value, bool notify)
    {
        setAttribute(MUIA_List_Active, value, notify);
        return *this;
    }
    ListNotifyDestination& setActive(bool notify)
    {
        setToTrigger(MUIA_List_Active, notify);
        return *this;
    }
    ListNotifyDestination& setTopPixel(ULONG value, bool notify)
    {
        setAttribute(MUIA_List_TopPixel, value, notify);
        return *this;
    }
    ListNotifyDestination& setTopPixel(bool notify)
    {
        setToTrigger(MUIA_List_TopPixel, notify);
        return *this;
    }
};

}  // namespace MUI
