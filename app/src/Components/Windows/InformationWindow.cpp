/*
 * Gives information windows their button and its closing behaviour.
 */
#include "Components/Windows/InformationWindow.hpp"

#include "Components/Windows/WindowClosers.hpp"
#include "Core/Text.hpp"
#include "MUI/MakeObject.hpp"

namespace Components {

namespace {
constexpr int InformationOkLabel = 253;  // "_Ok"
}

MUI::Area makeOkButton()
{
    MUI::Area ok(MUI::MakeObject::SimpleButton(Text::Labels[InformationOkLabel]));
    // Membership in the cycle chain lets the button be reached with Tab and pressed from the
    // keyboard.
    ok.setCycleChain(1);
    return ok;
}

void closeOnOk(const MUI::Area& ok, const MUI::Window& window)
{
    closeOnRequest(window);
    closeOnRelease(ok, window);
}

}  // namespace Components
