#pragma once

#include "Components/Root.hpp"
#include "MUI/Group.hpp"

namespace Components {

// The toggle that shows or hides the left side bar (in the tool bar); the
// application object ties it to its menu item and its pane.
class ShowHideLeftSideBarButton : public Root<MUI::Group> {
public:
    ShowHideLeftSideBarButton();

    const MUI::Group& root() const override { return group; }

private:
    MUI::Group group;
};

}  // namespace Components
