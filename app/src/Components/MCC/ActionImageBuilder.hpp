#pragma once

#include "Components/MCC/ActionRoot.hpp"
#include "Components/MCC/OnClickDispatcher.hpp"
#include "MUI/ImageBuilder.hpp"

namespace Components::MCC {

// Objects of the custom class "ActionImage" over "Image.mui": a release calls OnClick.
class ActionImageBuilder : public MUI::ImageBuilderTemplate<ActionImageBuilder, ActionRoot<MUI::Image>> {
public:
    ActionImageBuilder();

    // Creates the object with the dispatcher and its notifications.
    ActionRoot<MUI::Image> object(OnClickDispatcher* dispatcher);
};

}  // namespace Components::MCC
