#pragma once

#include "Components/Root.hpp"
#include "Core/EventHandlers/EventHandler.hpp"
#include "Core/EventHandlers/StringEventHandler.hpp"
#include "MUI/Group.hpp"
#include "MUI/Scrollgroup.hpp"
#include "MUI/Text.hpp"

namespace Components {

// The page shown in place of the diff while the working tree is clean: a
// title, and suggestions of what to do next, each with a button that sends
// its return id to the application (view the stashes, open the editor,
// show the drawer, open the hosting service's page).
class NoLocalChanges final : public Root<MUI::Scrollgroup>, public EventHandler, public StringEventHandler {
public:
    NoLocalChanges();

    const MUI::Scrollgroup& root() const override { return page; }

    void onEvent(int eventId) override;
    void onStringEvent(int eventId, const StringEventArgument& argument) override;

    const MUI::Group& getStashBox() const { return stashBox; }
    const MUI::Text& getStashCount() const { return stashCountText; }
    const MUI::Group& getHostRow() const { return hostRow; }
    const MUI::Area& getHostSeparator() const { return hostSeparator; }
    const MUI::Text& getHostDescription() const { return hostDescriptionText; }
    const MUI::Text& getHostButton() const { return hostButton; }
    const MUI::Text& getViewStashButton() const { return viewStashButton; }
    const MUI::Text& getOpenInEditorButton() const { return openInEditorButton; }
    const MUI::Text& getShowInAmbientButton() const { return showInAmbientButton; }

private:
    void updateStashBox();
    void showHostRow(bool shown);
    void installButtons();

    MUI::Text stashCountText;
    MUI::Text viewStashButton;
    MUI::Group stashBox;
    MUI::Text openInEditorButton;
    MUI::Text showInAmbientButton;
    MUI::Area hostSeparator;
    MUI::Text hostDescriptionText;
    MUI::Text hostButton;
    MUI::Group hostRow;
    MUI::Scrollgroup page;
    bool buttonsInstalled = false;
};

}  // namespace Components
