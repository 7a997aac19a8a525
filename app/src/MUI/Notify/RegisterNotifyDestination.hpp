#pragma once

#include "MUI/Notify/GroupNotifyDestination.hpp"

namespace MUI {

// A register group as a notification target. Setters take the value and a notify flag: with
// notify the rule sends MUIM_Set, without it MUIM_NoNotifySet.
class RegisterNotifyDestination : public GroupNotifyDestination {
public:
    using GroupNotifyDestination::GroupNotifyDestination;

    RegisterNotifyDestination& setTitles(const char* const* titles, bool notify)
    {
        setAttribute(MUIA_Register_Titles, reinterpret_cast<IPTR>(titles), notify);
        return *this;
    }
    RegisterNotifyDestination& setTitles(bool notify)
    {
        setToTrigger(MUIA_Register_Titles, notify);
        return *this;
    }
};

}  // namespace MUI
