#include "Components/Windows/InformationWindow.hpp"

#include "Components/Windows/WindowClosers.hpp"
#include "Core/Text.hpp"
#include "MUI/MakeObject.hpp"

namespace Components {

namespace {
constexpr int OkLabel = 253;  // "_Ok"
}

MUI::Area makeOkButton()
{
    MUI::Area ok(MUI::MakeObject::SimpleButton(Text::Labels[OkLabel]));
    ok.setCycleChain(1);
    return ok;
}

void closeOnOk(const MUI::Area& ok, const MUI::Window& window)
{
    closeOnRequest(window);
    closeOnRelease(ok, window);
}

}  // namespace Components
