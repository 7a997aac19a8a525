#pragma once

#include <string>

#include "Components/Root.hpp"
#include "Components/Stash/DiffVsCurrentTab.hpp"
#include "Components/Stash/ModePatchTab.hpp"
#include "MUI/Group.hpp"

namespace Components::Stash {

// The stash page: the patch tab (page 0) and the difference tab (page 1);
// the setting stashMode, read at each selection, picks the one that shows a
// stash.
class View : public Root<MUI::Group> {
public:
    View();

    const MUI::Group& root() const override { return pages; }

    void show(const std::string& stashId, const std::string& message);
    // Empties both tabs; the shown page stays.
    void clear();

    const ModePatchTab& getPatchTab() const { return patchTab; }
    const DiffVsCurrentTab& getDiffTab() const { return diffTab; }

private:
    ModePatchTab patchTab;
    DiffVsCurrentTab diffTab;
    MUI::Group pages;
};

}  // namespace Components::Stash
