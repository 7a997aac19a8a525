#pragma once

#include "MUI/Notify/NotifyDestination.hpp"

namespace MUI {

// A family as a notification target. Setters take the value and a notify flag: with
// notify the rule sends MUIM_Set, without it MUIM_NoNotifySet.
class FamilyNotifyDestination : public NotifyDestination {
public:
    using NotifyDestination::NotifyDestination;
};

}  // namespace MUI
