#pragma once

#include "Components/MCC/ActionRoot.hpp"
#include "Components/MCC/OnActiveEntryDispatcher.hpp"
#include "Components/MCC/HistoryListRow.hpp"
#include "MUI/List.hpp"
#include "MUI/ListBuilder.hpp"

namespace Components::MCC {

// Lists of the custom class "HistoryList" over "List.mui", showing the commits of the history (rows:
// HistoryListRow); a change of the active entry calls OnActiveEntry.
class HistoryListBuilder : public MUI::ListBuilderTemplate<HistoryListBuilder, ActionRoot<MUI::List>> {
public:
    HistoryListBuilder();

    // Creates the list with the dispatcher and its notifications.
    ActionRoot<MUI::List> object(OnActiveEntryDispatcher* dispatcher);
};

}  // namespace Components::MCC
