/*
 * Forwards the click to the listener and returns its result; the empty string means no short help.
 */
#include "Components/Buttons/LeftButton.hpp"

namespace Components {

LeftButton::LeftButton(const std::string& label, LeftButtonInterface& listener)
    : SimpleButton(label, std::string()), listener(listener)
{
}

ULONG LeftButton::OnClick()
{
    return listener.OnLeftButtonClick();
}

}  // namespace Components
