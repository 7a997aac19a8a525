#pragma once

#include "Components/MCC/ActionRoot.hpp"
#include "Components/MCC/OnClickDispatcher.hpp"
#include "MUI/GroupBuilder.hpp"

namespace Components::MCC {

// Objects of the custom class "ActionGroup" over "Group.mui": a release calls OnClick; with a timer
// interval, OnTimer ticks while the window is open.
class ActionGroupBuilder : public MUI::GroupBuilderTemplate<ActionGroupBuilder, ActionRoot<MUI::Group>> {
public:
    ActionGroupBuilder();

    // Creates the object with the dispatcher and its notifications.
    ActionRoot<MUI::Group> object(OnClickDispatcher* dispatcher);

    // A timer of that many milliseconds; 0 asks for none.
    ActionGroupBuilder& tagTimerInterval(const UWORD& interval);
};

}  // namespace Components::MCC
