#pragma once

#include "Components/Buttons/ImageButton.hpp"
#include "Components/Buttons/ShowHideBottomPanelButton.hpp"
#include "Components/Root.hpp"
#include "Core/EventHandlers/BranchEventHandler.hpp"
#include "Core/EventHandlers/EventHandler.hpp"
#include "Core/EventHandlers/StringEventHandler.hpp"
#include "MUI/Area.hpp"
#include "MUI/Group.hpp"
#include "MUI/Text.hpp"

namespace Components {

// The strip at the foot of the main window: the current repository's name,
// path, remote address, branch with its upstream and HEAD's short hash,
// each shown as the settings say, then the gear and the bottom panel's
// toggle. It only listens to events.
class StatusBar final : public Root<MUI::Group>, public EventHandler, public StringEventHandler, public BranchEventHandler {
public:
    StatusBar();

    const MUI::Group& root() const override { return group; }

    void onEvent(int eventId) override;
    void onStringEvent(int eventId, const StringEventArgument& argument) override;
    void onBranchEvent(int eventId, const BranchEventArgument& argument) override;

    // Shows or hides each field with its bar, from the settings.
    void applyVisibility();

    const MUI::Text& getRepositoryNameText() const { return repositoryNameText; }
    const MUI::Text& getRepositoryPathText() const { return repositoryPathText; }
    const MUI::Text& getRemoteText() const { return remoteText; }
    const MUI::Text& getBranchText() const { return branchText; }
    const MUI::Text& getHeadHashText() const { return headHashText; }
    const MUI::Area& getRepositoryNameBar() const { return repositoryNameBar; }
    const MUI::Area& getRepositoryPathBar() const { return repositoryPathBar; }
    const MUI::Area& getRemoteBar() const { return remoteBar; }
    const MUI::Area& getBranchBar() const { return branchBar; }
    const MUI::Area& getHeadHashBar() const { return headHashBar; }

private:
    MUI::Text repositoryNameText;
    MUI::Area repositoryNameBar;
    MUI::Text repositoryPathText;
    MUI::Area repositoryPathBar;
    MUI::Text remoteText;
    MUI::Area remoteBar;
    MUI::Text branchText;
    MUI::Area branchBar;
    MUI::Text headHashText;
    MUI::Area headHashBar;
    ImageButton settingsButton;
    ShowHideBottomPanelButton bottomPanelButton;
    MUI::Group group;
};

}  // namespace Components
