#pragma once

#include "Components/MCC/ActionRoot.hpp"
#include "Components/MCC/ActionStringDispatcher.hpp"
#include "MUI/StringBuilder.hpp"

namespace Components::MCC {

// Objects of the custom class "ActionString" over "String.mui": a release calls OnClick and every
// change of the contents OnString.
class ActionStringBuilder : public MUI::StringBuilderTemplate<ActionStringBuilder, ActionRoot<MUI::String>> {
public:
    ActionStringBuilder();

    // Creates the object with the dispatcher and its notifications.
    ActionRoot<MUI::String> object(ActionStringDispatcher* dispatcher);
};

}  // namespace Components::MCC
