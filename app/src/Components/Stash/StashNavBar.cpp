/*
 * Keeps the stash list in step with the repository and feeds the stash page. A stash event runs
 * reload, which refills the rows and the commits beside them, and then clears the page; choosing a
 * row sends its id and message to the page. The buttons share the list and the commits, which must
 * therefore stay aligned row by row.
 */
#include "Components/Stash/StashNavBar.hpp"

#include <libraries/mui.h>

#include "Components/MCC/FieldText.hpp"
#include "Components/MCC/Notifications.hpp"
#include "Components/MCC/StashListBuilder.hpp"
#include "Components/MCC/StashListRow.hpp"
#include "Core/EventBus.hpp"
#include "Core/EventId.hpp"
#include "Core/RepositoryManagerCore.hpp"
#include "Core/Text.hpp"
#include "Git/ServiceManagerCore.hpp"
#include "MUI/GroupBuilder.hpp"
#include "MUI/Notifier.hpp"

namespace Components {

namespace {
constexpr LONG StashNavBarReadListFrame = 5;
constexpr LONG StashNavBarReadListBackground = 41;
constexpr LONG StashNavBarListFont = -2;
}  // namespace

// The buttons get references to list and commits, not copies, so a click sees the rows of the
// latest reload. Both members are declared before the buttons and so are constructed first.
StashNavBar::StashNavBar(Stash::View& view)
    : view(&view),
      list(MCC::StashListBuilder()
               .tagCycleChain(1)
               .tagFrame(StashNavBarReadListFrame)
               .tagBackground(StashNavBarReadListBackground)
               .tagFont(StashNavBarListFont)
               .object(this)),
      actionButton(list, commits),
      noStashInfo(Text::Messages[23]),
      applyButton(list, commits),
      popButton(list, commits)
{
    buttonRow = MUI::GroupBuilder().tagHoriz(true).tagChild(applyButton.object()).tagChild(popButton.object()).tagChild(actionButton.object()).object();
    // The order matters: reload uses the first page for the "no stash" text and the last for the
    // list.
    pages = MUI::GroupBuilder()
                .tagPageMode(true)
                .tagChild(noStashInfo.object())
                .tagChild(MUI::GroupBuilder().tagChild(buttonRow).tagChild(list).object())
                .object();
    // Any change of the active row enables both buttons, even a change to no row; activeStash then
    // returns nothing and the click has no effect.
    const AOS::ValueObject every = MCC::everyTime();
    MUI::Notifier(list, MUIA_List_Active, every).to(MUI::Area(applyButton.root())).setDisabled(false, true);
    MUI::Notifier(list, MUIA_List_Active, every).to(MUI::Area(popButton.root())).setDisabled(false, true);
    for (const int id : {EventId::StashesChanged, EventId::StashPopped, EventId::StashApplied}) {
        EventBus::instance().subscribe(id, static_cast<EventHandler*>(this));
    }
}

void StashNavBar::reload()
{
    list.Clear();
    // Cleared together with the rows, since an old commit left here would shift every later one to
    // the wrong row.
    commits.clear();
    const Repository* current = RepositoryManagerCore::instance().current();
    if (current == nullptr) {
        pages.ShowFirstPage();
    } else {
        const auto stashes = Git::ServiceManager().getStashList(*current);
        for (const auto& stash : stashes) {
            MCC::StashListRow row;
            MCC::copyField(row.id, stash.id);
            MCC::copyField(row.message, stash.message);
            // One commit per row in the same order, so commits[2] belongs to the third row.
            commits.push_back(stash.commit);
            list.InsertSingleBottom(&row);
        }
        if (stashes.empty()) {
            pages.ShowFirstPage();
        } else {
            pages.ShowLastPage();
        }
    }
    // This comes last because clearing the list can change the active row, and that notification
    // would enable the buttons again.
    MUI::Area(applyButton.root()).Disable();
    MUI::Area(popButton.root()).Disable();
}

void StashNavBar::onEvent(int)
{
    reload();
    view->clear();
}

ULONG StashNavBar::OnActiveEntry()
{
    const LONG active = list.getActive();
    // A negative index means no active row; the page keeps what it shows, and onEvent is what
    // empties it.
    if (active < 0) {
        return 0;
    }
    const auto* row = static_cast<const MCC::StashListRow*>(list.GetEntry(active));
    if (row != nullptr) {
        view->show(std::string(MCC::fieldText(row->id)), std::string(MCC::fieldText(row->message)));
    }
    return 0;
}

}  // namespace Components
