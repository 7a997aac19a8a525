/*
 * A click goes straight to the listener, whose result is returned; the button has no short help.
 */
#include "Components/Buttons/MiddleButton.hpp"

namespace Components {

MiddleButton::MiddleButton(const std::string& label, MiddleButtonInterface& listener)
    : SimpleButton(label, std::string()), listener(listener)
{
}

ULONG MiddleButton::OnClick()
{
    return listener.OnMiddleButtonClick();
}

}  // namespace Components
