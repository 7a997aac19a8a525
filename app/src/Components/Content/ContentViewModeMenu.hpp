#pragma once

#include "Components/Content/ComposedContentView.hpp"
#include "Components/MCC/ActionCycleDispatcher.hpp"
#include "Components/Root.hpp"
#include "MUI/Cycle.hpp"
#include "MUI/Group.hpp"

namespace Components {

// The cycle gadget that chooses the display mode of one composed content
// view; the entry's position is the mode. Its owner enables and disables
// the cycle that root() returns.
class ContentViewModeMenu : public Root<MUI::Group>, public MCC::ActionCycleDispatcher {
public:
    // The view is not owned and outlives the menu.
    explicit ContentViewModeMenu(ComposedContentView* contentView);

    const MUI::Group& root() const override { return cycle; }

    // The user chose an entry: the view takes it as its mode.
    ULONG OnActiveCycle() override;

private:
    ComposedContentView* contentView;
    MUI::Cycle cycle;
};

}  // namespace Components
