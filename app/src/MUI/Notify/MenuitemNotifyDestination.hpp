#pragma once

#include "MUI/Notify/FamilyNotifyDestination.hpp"

namespace MUI {

// A menu item as a notification target. Setters take the value and a notify flag: with
// notify the rule sends MUIM_Set, without it MUIM_NoNotifySet.
class MenuitemNotifyDestination : public FamilyNotifyDestination {
public:
    using FamilyNotifyDestination::FamilyNotifyDestination;

    MenuitemNotifyDestination& setChecked(bool value, bool notify)
    {
        setAttribute(MUIA_Menuitem_Checked, value ? 1 : 0, notify);
        return *this;
    }
    // The check follows the source's new value.
    MenuitemNotifyDestination& setChecked(bool notify)
    {
        setToTrigger(MUIA_Menuitem_Checked, notify);
        return *this;
    }
};

}  // namespace MUI
