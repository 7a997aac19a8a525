/*
 * Shows one stash as a single patch and returns to an empty state. show reads the patch from git
 * for the current repository, hands the id and message to the action button, and passes the patch
 * to the content view; clear undoes this. The mode menu works on the content view, so the view is
 * constructed before it.
 */
#include "Components/Stash/ModePatchTab.hpp"

#include <utility>

#include "AOS/SafeFormat.hpp"
#include "Components/Stash/MessageText.hpp"
#include "Core/RepositoryManagerCore.hpp"
#include "Core/Text.hpp"
#include "Git/ServiceManagerCore.hpp"
#include "MUI/GroupBuilder.hpp"

namespace Components::Stash {

namespace {
constexpr LONG ModePatchTabUnifiedMode = 3;
}

ModePatchTab::ModePatchTab()
    : messageText(makeMessageText()),
      contentView(Text::Messages[24], Text::Messages[25], ModePatchTabUnifiedMode, false),
      modeMenu(&contentView)
{
    layout = MUI::GroupBuilder()
                 .tagChild(MUI::GroupBuilder()
                               .tagHoriz(true)
                               .tagChild(actionButton.object())
                               .tagChild(messageText)
                               .tagChild(MUI::GroupBuilder().tagHoriz(true).tagChild(modeMenu.object()).object())
                               .object())
                 .tagChild(contentView.object())
                 .object();
    // No stash is shown yet, so the menu starts disabled, as clear also leaves it.
    MUI::Area(modeMenu.root()).Disable();
}

void ModePatchTab::show(const std::string& stashId, const std::string& message)
{
    // Read before any control changes, so the controls are switched on only once the patch is
    // there.
    Content patch = Git::ServiceManager().getStash(RepositoryManagerCore::instance().getCurrent(), stashId);
    actionButton.setStash(stashId, message);
    messageText.Enable();
    MUI::Area(modeMenu.root()).Enable();
    messageText.setContents(literalText(message));
    contentView.showDiff(std::move(patch), false);
}

void ModePatchTab::clear()
{
    MUI::Area(actionButton.root()).Disable();
    messageText.Disable();
    MUI::Area(modeMenu.root()).Disable();
    messageText.Clear();
    contentView.clear();
}

}  // namespace Components::Stash
