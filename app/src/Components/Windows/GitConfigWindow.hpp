#pragma once

#include "Components/Windows/GitConfigWindowBase.hpp"
#include "MUI/Group.hpp"
#include "MUI/String.hpp"
#include "MUI/Window.hpp"

namespace Components {

// "Git Config Global...": the user's global "user.name", "user.email" and
// "init.defaultBranch", read from git each time the window opens. "_Save"
// writes the trimmed fields (an empty one removes its key); "_Edit git
// config file" starts git's own editor on the global file and closes
// without saving.
class GitConfigWindow : public GitConfigWindowBase {
public:
    GitConfigWindow();

    const MUI::Window& root() const override { return window; }

    // Save.
    ULONG OnLeftButtonClick() override;
    // Edit.
    ULONG OnMiddleButtonClick() override;

    // Reads the three keys into the fields, then opens the window.
    void open();

    const MUI::String& defaultBranchString() const { return defaultBranchField; }

private:
    MUI::String defaultBranchField;
    MUI::Group defaultBranchGroup;
    MUI::Window window;
};

}  // namespace Components
