#pragma once

#include "Components/MCC/ActionRoot.hpp"
#include "Components/MCC/OnClickDispatcher.hpp"
#include "MUI/TextBuilder.hpp"

namespace Components::MCC {

// Objects of the custom class "ActionText" over "Text.mui": a release calls OnClick.
class ActionTextBuilder : public MUI::TextBuilderTemplate<ActionTextBuilder, ActionRoot<MUI::Text>> {
public:
    ActionTextBuilder();

    // Creates the object with the dispatcher and its notifications.
    ActionRoot<MUI::Text> object(OnClickDispatcher* dispatcher);
};

}  // namespace Components::MCC
