#pragma once

#include "Components/MCC/ActionCycleDispatcher.hpp"
#include "Components/MCC/ActionRoot.hpp"
#include "MUI/Cycle.hpp"
#include "MUI/CycleBuilder.hpp"

namespace Components::MCC {

// Cycle gadgets of the custom class "ActionCycle" over "Cycle.mui": every
// change of the active entry calls OnActiveCycle.
class ActionCycleBuilder : public MUI::CycleBuilderTemplate<ActionCycleBuilder, ActionRoot<MUI::Cycle>> {
public:
    ActionCycleBuilder();

    // Creates the gadget with the dispatcher and its notification.
    ActionRoot<MUI::Cycle> object(ActionCycleDispatcher* dispatcher);
};

}  // namespace Components::MCC
