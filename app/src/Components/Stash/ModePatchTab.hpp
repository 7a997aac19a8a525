#pragma once

#include <string>

#include "Components/Content/ComposedContentView.hpp"
#include "Components/Content/ContentViewModeMenu.hpp"
#include "Components/Root.hpp"
#include "Components/Stash/ActionStashButton.hpp"
#include "MUI/Group.hpp"
#include "MUI/Text.hpp"

namespace Components::Stash {

// The stash page's patch tab: the whole stash, untracked files included, as
// one patch.
class ModePatchTab : public Root<MUI::Group> {
public:
    ModePatchTab();

    const MUI::Group& root() const override { return layout; }

    void show(const std::string& stashId, const std::string& message);
    // Back to the empty state: controls disabled, no message.
    void clear();

    const ActionStashButton& getActionButton() const { return actionButton; }
    const MUI::Text& getMessageText() const { return messageText; }
    const ComposedContentView& getContentView() const { return contentView; }
    const ContentViewModeMenu& getModeMenu() const { return modeMenu; }

private:
    MUI::Text messageText;  // built first: the action button reads it
    ActionStashButton actionButton;
    ComposedContentView contentView;
    ContentViewModeMenu modeMenu;
    MUI::Group layout;
};

}  // namespace Components::Stash
