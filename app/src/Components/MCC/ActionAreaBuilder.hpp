#pragma once

#include "Components/MCC/ActionRoot.hpp"
#include "Components/MCC/OnClickDispatcher.hpp"
#include "MUI/Area.hpp"
#include "MUI/Builder/AreaBuilderTemplate.hpp"

namespace Components::MCC {

// Objects of the custom class "ActionArea" over "Area.mui": a release (MUIA_Pressed becoming FALSE)
// calls OnClick.
class ActionAreaBuilder : public MUI::AreaBuilderTemplate<ActionAreaBuilder, ActionRoot<MUI::Area>> {
public:
    ActionAreaBuilder();

    // Creates the object with the dispatcher and its notifications.
    ActionRoot<MUI::Area> object(OnClickDispatcher* dispatcher);
};

}  // namespace Components::MCC
