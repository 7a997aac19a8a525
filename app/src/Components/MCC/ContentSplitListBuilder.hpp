#pragma once

#include "Components/MCC/ActionRoot.hpp"
#include "Components/MCC/ActionDispatcherRoot.hpp"
#include "Components/MCC/ContentSplitListRow.hpp"
#include "MUI/List.hpp"
#include "MUI/ListBuilder.hpp"

namespace Components::MCC {

// Lists of the custom class "ContentSplitList" over "List.mui", showing one side of the split diff
// (rows: ContentSplitListRow); no notification.
class ContentSplitListBuilder : public MUI::ListBuilderTemplate<ContentSplitListBuilder, ActionRoot<MUI::List>> {
public:
    ContentSplitListBuilder();

    // Creates the list with the dispatcher and its notifications.
    ActionRoot<MUI::List> object(ActionDispatcherRoot* dispatcher);
};

}  // namespace Components::MCC
