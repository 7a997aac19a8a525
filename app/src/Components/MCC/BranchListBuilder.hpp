#pragma once

#include "Components/MCC/ActionRoot.hpp"
#include "Components/MCC/OnActiveEntryDispatcher.hpp"
#include "Components/MCC/BranchListRow.hpp"
#include "MUI/List.hpp"
#include "MUI/ListBuilder.hpp"

namespace Components::MCC {

// Lists of the custom class "BranchList" over "List.mui", showing the branches of the branch selection
// windows (rows: BranchListRow); a change of the active entry calls OnActiveEntry.
class BranchListBuilder : public MUI::ListBuilderTemplate<BranchListBuilder, ActionRoot<MUI::List>> {
public:
    BranchListBuilder();

    // Creates the list with the dispatcher and its notifications.
    ActionRoot<MUI::List> object(OnActiveEntryDispatcher* dispatcher);
};

}  // namespace Components::MCC
