#pragma once

#include <string>
#include <vector>

#include "Components/Info/LikeListInfo.hpp"
#include "Components/MCC/ActionRoot.hpp"
#include "Components/MCC/OnActiveEntryDispatcher.hpp"
#include "Components/Root.hpp"
#include "Components/Stash/ActionButton.hpp"
#include "Components/Stash/PopButton.hpp"
#include "Components/Stash/StashApplyButton.hpp"
#include "Components/Stash/View.hpp"
#include "Core/EventHandlers/EventHandler.hpp"
#include "MUI/Group.hpp"
#include "MUI/List.hpp"

namespace Components {

// The side bar's stash list: the stashes of the current repository, each by
// its message, under "Apply...", "Pop..." and "...". It reloads whenever
// the stashes may have changed, which also empties the stash page; choosing
// a row shows that stash on the page.
class StashNavBar : public Root<MUI::Group>, public MCC::OnActiveEntryDispatcher, public EventHandler {
public:
    // The stash page is not owned and outlives the list.
    explicit StashNavBar(Stash::View& view);

    const MUI::Group& root() const override { return pages; }

    ULONG OnActiveEntry() override;
    // Any of the subscribed ids: reload, then empty the stash page.
    void onEvent(int eventId) override;
    void reload();

    const MUI::List& getList() const { return list; }
    const StashApplyButton& getApplyButton() const { return applyButton; }
    const Stash::PopButton& getPopButton() const { return popButton; }
    const Stash::ActionButton& getActionButton() const { return actionButton; }

private:
    Stash::View* view;
    // The commit of each listed stash, by row, as read with the list.
    std::vector<std::string> commits;
    MCC::ActionRoot<MUI::List> list;
    Stash::ActionButton actionButton;
    LikeListInfo noStashInfo;
    StashApplyButton applyButton;
    Stash::PopButton popButton;
    MUI::Group buttonRow;
    MUI::Group pages;
};

}  // namespace Components
