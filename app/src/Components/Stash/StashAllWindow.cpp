/*
 * Stashes all changes of a repository, with or without untracked files. open binds the window to a
 * repository and shows it; the stash button then leads to OnLeftButtonClick, which reads the
 * controls, runs git, closes the window and announces the change.
 */
#include "Components/Stash/StashAllWindow.hpp"

#include "Components/WindowIds.hpp"
#include "Core/EventBus.hpp"
#include "Core/EventId.hpp"
#include "Core/Text.hpp"
#include "Git/ServiceManagerCore.hpp"
#include "MUI/GroupBuilder.hpp"
#include "MUI/MakeObject.hpp"

namespace Components {

StashAllWindow::StashAllWindow()
    : untrackedCheckBox(MUI::MakeObject::Checkmark()),
      untrackedRow(MUI::GroupBuilder()
                       .tagHoriz(true)
                       .tagChild(untrackedCheckBox)
                       .tagChild(MUI::MakeObject::Label(Text::Labels[25]))
                       .tagChild(MUI::MakeObject::HVSpace())
                       .object())
{
    // The base class has already built the name and button rows used here. The first object()
    // builds the group, the second yields the Object pointer that makeWindow takes.
    window = makeWindow(Text::Labels[43], WindowIds::StashAll,
                        MUI::GroupBuilder()
                            .tagChild(untrackedRow)
                            .tagChild(nameRow)
                            .tagChild(nameString)
                            .tagChild(buttonRow)
                            .object()
                            .object());
}

void StashAllWindow::open()
{
    repositoryBinding.follow();
    Open();
}

ULONG StashAllWindow::OnLeftButtonClick()
{
    const Repository* repository = actingRepository();
    // Without a repository to act on, nothing is stashed and the window stays open with its input.
    if (repository == nullptr) {
        return 0;
    }
    const bool untracked = untrackedCheckBox.getSelected();
    const std::string text = message();
    if (untracked) {
        Git::ServiceManager().stashWithUntracked(*repository, text);
    } else {
        Git::ServiceManager().stash(*repository, text);
    }
    Close();
    EventBus::instance().publish(EventId::Refresh);
    // StashNavBar listens for this id, not for Refresh, so the new stash gets listed through it.
    EventBus::instance().publish(EventId::StashesChanged);
    return 0;
}

}  // namespace Components
