/*
 * Forwards a click to the listener's switchToActive; the listener must not be null and must
 * outlive the button.
 */
#include "Components/Repositories/SwitchRepositoryButton.hpp"

#include "Components/Repositories/RepositoryNavBar.hpp"
#include "Core/Text.hpp"

namespace Components {

SwitchRepositoryButton::SwitchRepositoryButton(RepositoryNavBar* listener)
    : BasicButton(Text::Labels[34], "", -1), listener(listener)
{
}

ULONG SwitchRepositoryButton::OnClick()
{
    listener->switchToActive();
    return 0;
}

}  // namespace Components
