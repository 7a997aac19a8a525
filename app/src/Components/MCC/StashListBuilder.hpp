#pragma once

#include "Components/MCC/ActionRoot.hpp"
#include "Components/MCC/OnActiveEntryDispatcher.hpp"
#include "Components/MCC/StashListRow.hpp"
#include "MUI/List.hpp"
#include "MUI/ListBuilder.hpp"

namespace Components::MCC {

// Lists of the custom class "StashList" over "List.mui", showing the stash entries (rows:
// StashListRow); a change of the active entry calls OnActiveEntry.
class StashListBuilder : public MUI::ListBuilderTemplate<StashListBuilder, ActionRoot<MUI::List>> {
public:
    StashListBuilder();

    // Creates the list with the dispatcher and its notifications.
    ActionRoot<MUI::List> object(OnActiveEntryDispatcher* dispatcher);
};

}  // namespace Components::MCC
