/*
 * Publishes ReturnId::UndoLastCommit on a click and leaves the undo itself to the subscribers.
 */
#include "Components/Changes/UndoLastCommitButton.hpp"

#include "Core/EventBus.hpp"
#include "Core/ReturnId.hpp"
#include "Core/Text.hpp"

namespace Components {

UndoLastCommitButton::UndoLastCommitButton() : SimpleButton(Text::Labels[63], Text::Tooltips[19])
{
    MUI::Area button = root();
    // With weight 0 MUI keeps the button at its minimum size.
    button.setWeight(0);
}

ULONG UndoLastCommitButton::OnClick()
{
    EventBus::instance().publish(ReturnId::UndoLastCommit);
    return 0;
}

}  // namespace Components
