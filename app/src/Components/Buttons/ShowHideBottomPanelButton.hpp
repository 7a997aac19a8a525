#pragma once

#include "Components/Root.hpp"
#include "MUI/Group.hpp"

namespace Components {

// The toggle that shows or hides the bottom panel (in the status bar); the
// application object ties it to its menu item and its pane.
class ShowHideBottomPanelButton : public Root<MUI::Group> {
public:
    ShowHideBottomPanelButton();

    const MUI::Group& root() const override { return group; }

private:
    MUI::Group group;
};

}  // namespace Components
