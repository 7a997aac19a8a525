#pragma once

#include "Components/MCC/ActionRoot.hpp"
#include "Components/MCC/ActionDispatcherRoot.hpp"
#include "Components/MCC/ContentListRow.hpp"
#include "MUI/List.hpp"
#include "MUI/ListBuilder.hpp"

namespace Components::MCC {

// Lists of the custom class "ContentList" over "List.mui", showing the unified diff lines (rows:
// ContentListRow); no notification.
class ContentListBuilder : public MUI::ListBuilderTemplate<ContentListBuilder, ActionRoot<MUI::List>> {
public:
    ContentListBuilder();

    // Creates the list with the dispatcher and its notifications.
    ActionRoot<MUI::List> object(ActionDispatcherRoot* dispatcher);
};

}  // namespace Components::MCC
