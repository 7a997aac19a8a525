#pragma once

#include "MUI/Notify/AreaNotifyDestination.hpp"

namespace MUI {

// A pen display as a notification target. Setters take the value and a notify flag: with
// notify the rule sends MUIM_Set, without it MUIM_NoNotifySet.
class PendisplayNotifyDestination : public AreaNotifyDestination {
public:
    using AreaNotifyDestination::AreaNotifyDestination;
};

}  // namespace MUI
