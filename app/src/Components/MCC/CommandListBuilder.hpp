#pragma once

#include "Components/MCC/ActionRoot.hpp"
#include "Components/MCC/OnActiveEntryDispatcher.hpp"
#include "Components/MCC/CommandListRow.hpp"
#include "MUI/List.hpp"
#include "MUI/ListBuilder.hpp"

namespace Components::MCC {

// Lists of the custom class "CommandList" over "List.mui", showing git's command listing (rows:
// CommandListRow); a change of the active entry calls OnActiveEntry.
class CommandListBuilder : public MUI::ListBuilderTemplate<CommandListBuilder, ActionRoot<MUI::List>> {
public:
    CommandListBuilder();

    // Creates the list with the dispatcher and its notifications.
    ActionRoot<MUI::List> object(OnActiveEntryDispatcher* dispatcher);
};

}  // namespace Components::MCC
