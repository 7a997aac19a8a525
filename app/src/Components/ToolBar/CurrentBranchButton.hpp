#pragma once

#include "Components/Buttons/BigButton.hpp"
#include "Core/EventHandlers/BranchEventHandler.hpp"

namespace Components {

// Shows the current branch and opens the switch-branch window. Disabled while
// there is no current branch, so MUI delivers no click then.
class CurrentBranchButton : public BigButton, public BranchEventHandler {
public:
    CurrentBranchButton();

    ULONG OnClick() override;
    void onBranchEvent(int eventId, const BranchEventArgument& argument) override;
};

}  // namespace Components
