/*
 * Routes a chosen stash to one of two tabs, switching the page before filling it.
 */
#include "Components/Stash/View.hpp"

#include "Core/SettingsManagerCore.hpp"
#include "MUI/GroupBuilder.hpp"

namespace Components::Stash {

View::View()
{
    pages = MUI::GroupBuilder().tagPageMode(true).tagChild(patchTab.object()).tagChild(diffTab.object()).object();
}

void View::show(const std::string& stashId, const std::string& message)
{
    if (SettingsManagerCore::instance().stashMode == StashMode::Patch) {
        pages.setActivePage(LONG{0});
        patchTab.show(stashId, message);
    } else {
        pages.setActivePage(LONG{1});
        diffTab.show(stashId, message);
    }
}

void View::clear()
{
    // Both tabs are emptied because the setting may have changed between selections, leaving an
    // earlier stash in the tab that is not shown.
    patchTab.clear();
    diffTab.clear();
}

}  // namespace Components::Stash
