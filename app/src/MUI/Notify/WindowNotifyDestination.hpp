#pragma once

#include "MUI/Notify/NotifyDestination.hpp"

namespace MUI {

// A window as a notification target. Setters take the value and a notify flag: with
// notify the rule sends MUIM_Set, without it MUIM_NoNotifySet.
class WindowNotifyDestination : public NotifyDestination {
public:
    using NotifyDestination::NotifyDestination;

    WindowNotifyDestination& setOpen(bool value, bool notify)
    {
        setAttribute(MUIA_Window_Open, value ? 1 : 0, notify);
        return *this;
    }
    WindowNotifyDestination& setActiveObject(Object* object, bool notify)
    {
        setAttribute(MUIA_Window_ActiveObject, reinterpret_cast<IPTR>(object), notify);
        return *this;
    }
};

}  // namespace MUI
