#pragma once

#include "Components/MCC/ActionRoot.hpp"
#include "Components/MCC/ActionWindowDispatcher.hpp"
#include "MUI/Window.hpp"
#include "MUI/WindowBuilder.hpp"

namespace Components::MCC {

// Windows of the custom class "ActionWindow" over "Window.mui": opening the
// window calls OnWindowOpen. Like any window it needs a root object.
class ActionWindowBuilder : public MUI::WindowBuilderTemplate<ActionWindowBuilder, ActionRoot<MUI::Window>> {
public:
    static constexpr const char* objectSignature =
        "U MUI::WindowBuilderTemplate<T, U>::object(long unsigned int, const void*) const [with T = "
        "Components::MCC::ActionWindowBuilder; U = Components::MCC::ActionRoot<MUI::Window>]";

    ActionWindowBuilder();

    // Creates the window with the dispatcher and its notification; throws
    // std::runtime_error when no root object was given.
    ActionRoot<MUI::Window> object(ActionWindowDispatcher* dispatcher);
};

}  // namespace Components::MCC
