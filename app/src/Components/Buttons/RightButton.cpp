/*
 * The listener decides the result of a click, which is returned unchanged; no short help is set.
 */
#include "Components/Buttons/RightButton.hpp"

namespace Components {

RightButton::RightButton(const std::string& label, RightButtonInterface& listener)
    : SimpleButton(label, std::string()), listener(listener)
{
}

ULONG RightButton::OnClick()
{
    return listener.OnRightButtonClick();
}

}  // namespace Components
