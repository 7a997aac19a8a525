#pragma once

#include "Components/Buttons/ShowHideLeftSideBarButton.hpp"
#include "Components/Root.hpp"
#include "Components/ToolBar/CurrentBranchButton.hpp"
#include "Components/ToolBar/FetchButton.hpp"
#include "Components/ToolBar/PullButton.hpp"
#include "Components/ToolBar/PushButton.hpp"
#include "MUI/Group.hpp"

namespace Components {

// The tool bar across the top of the main window, from left to right: the
// toggle of the left side bar, the current branch, fetch, pull and push.
// Each child follows the event bus on its own; the bar only lays them out.
class TopNavBar : public Root<MUI::Group> {
public:
    TopNavBar();

    const MUI::Group& root() const override { return group; }

    const ShowHideLeftSideBarButton& leftSideBarToggle() const { return leftSideBarButton; }
    const CurrentBranchButton& currentBranchButton() const { return currentBranch; }
    const FetchButton& fetchButton() const { return fetch; }
    const PullButton& pullButton() const { return pull; }
    const PushButton& pushButton() const { return push; }

private:
    ShowHideLeftSideBarButton leftSideBarButton;
    CurrentBranchButton currentBranch;
    FetchButton fetch;
    PullButton pull;
    PushButton push;
    MUI::Group group;
};

}  // namespace Components
