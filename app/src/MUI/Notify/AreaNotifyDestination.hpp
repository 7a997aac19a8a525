#pragma once

#include "MUI/Notify/NotifyDestination.hpp"

namespace MUI {

// An area as a notification target. Setters take the value and a notify flag: with
// notify the rule sends MUIM_Set, without it MUIM_NoNotifySet.
class AreaNotifyDestination : public NotifyDestination {
public:
    using NotifyDestination::NotifyDestination;

    AreaNotifyDestination& setDisabled(bool value, bool notify)
    {
        setAttribute(MUIA_Disabled, value ? 1 : 0, notify);
        return *this;
    }
    // Disabled follows the source's new value (setDisabledToTrigger), or its
    // negation (setDisabledNegated: a check mark that enables a group when it
    // is set). The name says so: a plain setDisabled(true) would read as
    // "disable".
    AreaNotifyDestination& setDisabledToTrigger(bool notify)
    {
        setToTrigger(MUIA_Disabled, notify);
        return *this;
    }
    AreaNotifyDestination& setDisabledNegated(bool notify)
    {
        setAttribute(MUIA_Disabled, MUIV_NotTriggerValue, notify);
        return *this;
    }
    AreaNotifyDestination& setSelected(bool value, bool notify)
    {
        setAttribute(MUIA_Selected, value ? 1 : 0, notify);
        return *this;
    }
    AreaNotifyDestination& setShowMe(bool value, bool notify)
    {
        setAttribute(MUIA_ShowMe, value ? 1 : 0, notify);
        return *this;
    }
    // Selected and ShowMe follow the source's new value (a toggle that
    // follows a check mark, a pane shown while the mark is set).
    AreaNotifyDestination& setSelectedToTrigger(bool notify)
    {
        setToTrigger(MUIA_Selected, notify);
        return *this;
    }
    AreaNotifyDestination& setShowMeToTrigger(bool notify)
    {
        setToTrigger(MUIA_ShowMe, notify);
        return *this;
    }
};

}  // namespace MUI
