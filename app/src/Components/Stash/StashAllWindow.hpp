#pragma once

#include "Components/Stash/StashWindowBase.hpp"
#include "MUI/Area.hpp"
#include "MUI/Group.hpp"
#include "MUI/Window.hpp"

namespace Components {

// "Stash All Files...": stashes every change of the repository it opened
// for, untracked files too when "Include untracked" is ticked. It keeps what
// the user left in it from one opening to the next.
class StashAllWindow : public StashWindowBase {
public:
    StashAllWindow();

    // Opens bound to the current repository.
    void open();

    const MUI::Window& root() const override { return window; }

    ULONG OnLeftButtonClick() override;

    const MUI::Area& getUntrackedCheckBox() const { return untrackedCheckBox; }

private:
    MUI::Area untrackedCheckBox;
    MUI::Group untrackedRow;
    MUI::Window window;
};

}  // namespace Components
