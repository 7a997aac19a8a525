#pragma once

#include "Components/MCC/ActionRoot.hpp"
#include "Components/MCC/OnActiveEntryDispatcher.hpp"
#include "MUI/List.hpp"
#include "MUI/ListBuilder.hpp"

namespace Components::MCC {

// Lists of the custom class "ActionList" over "List.mui": every change of
// the active entry calls OnActiveEntry.
class ActionListBuilder : public MUI::ListBuilderTemplate<ActionListBuilder, ActionRoot<MUI::List>> {
public:
    ActionListBuilder();

    // Creates the list with the dispatcher and its notification.
    ActionRoot<MUI::List> object(OnActiveEntryDispatcher* dispatcher);
};

}  // namespace Components::MCC
