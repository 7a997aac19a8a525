#pragma once

#include <exec/types.h>

#include "Components/MCC/ActionRoot.hpp"
#include "Components/Windows/SelectBranchBaseWindow.hpp"
#include "MUI/Window.hpp"

namespace Components {

// "Switch Branch to...": makes the picked branch the working branch. A
// remote branch whose short name (behind its first "/") is also listed is
// switched to as that listed branch; otherwise git creates a local branch of
// the short name that tracks it.
class SwitchBranchWindow final : public SelectBranchBaseWindow {
public:
    SwitchBranchWindow();

    const MUI::Window& root() const override { return window; }
    ULONG OnLeftButtonClick() override;

private:
    MCC::ActionRoot<MUI::Window> window;
};

}  // namespace Components
