#pragma once

#include <exec/types.h>

#include "Components/MCC/ActionRoot.hpp"
#include "Components/Windows/SelectBranchBaseWindow.hpp"
#include "MUI/Window.hpp"

namespace Components {

// "Delete Branch...": deletes the picked local branch (never the current
// one) after a confirmation; when git refuses because the branch is not
// fully merged, a second confirmation forces the deletion.
class DeleteBranchWindow final : public SelectBranchBaseWindow {
public:
    DeleteBranchWindow();

    const MUI::Window& root() const override { return window; }
    ULONG OnLeftButtonClick() override;

private:
    MCC::ActionRoot<MUI::Window> window;
};

}  // namespace Components
