#pragma once

#include <string>

#include "Components/Content/ComposedContentView.hpp"
#include "Components/Content/ContentViewModeMenu.hpp"
#include "Components/MCC/ActionRoot.hpp"
#include "Components/MCC/OnActiveEntryDispatcher.hpp"
#include "Components/Root.hpp"
#include "Components/Stash/ActionStashButton.hpp"
#include "Git/Diff.hpp"
#include "MUI/Group.hpp"
#include "MUI/List.hpp"
#include "MUI/Text.hpp"

namespace Components::Stash {

// The stash page's difference tab: the stash's files; a chosen file shows
// the difference between the stash's version and the working tree's.
class DiffVsCurrentTab : public Root<MUI::Group>, public MCC::OnActiveEntryDispatcher {
public:
    DiffVsCurrentTab();

    const MUI::Group& root() const override { return layout; }

    void show(const std::string& stashId, const std::string& message);
    // Back to the empty state; the stash id stays.
    void clear();
    // A file of the list was chosen.
    ULONG OnActiveEntry() override;
    void showDiff(Git::Diff&& diff);

    const ActionStashButton& getActionButton() const { return actionButton; }
    const MUI::Text& getMessageText() const { return messageText; }
    const MUI::List& getFileList() const { return fileList; }
    const MUI::Text& getFileNameText() const { return fileNameText; }
    const ComposedContentView& getContentView() const { return contentView; }
    const ContentViewModeMenu& getModeMenu() const { return modeMenu; }

private:
    std::string stashId;
    MUI::Text messageText;  // built first: the action button reads it
    ActionStashButton actionButton;
    MCC::ActionRoot<MUI::List> fileList;
    MUI::Text fileNameText;
    ComposedContentView contentView;
    ContentViewModeMenu modeMenu;
    MUI::Group layout;
};

}  // namespace Components::Stash
