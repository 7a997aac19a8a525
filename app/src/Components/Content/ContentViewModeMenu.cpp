/*
 * Starts a cycle gadget at the view's current mode and passes a later choice on to the view.
 */
#include "Components/Content/ContentViewModeMenu.hpp"

#include "Components/Content/ContentModes.hpp"
#include "Components/MCC/ActionCycleBuilder.hpp"

namespace Components {

ContentViewModeMenu::ContentViewModeMenu(ComposedContentView* contentView) : contentView(contentView)
{
    cycle = MCC::ActionCycleBuilder()
                .tagEntries(modeNames)
                .tagWeight(0)
                .tagCycleChain(1)
                .tagActive(contentView->getMode())
                .object(this);
}

ULONG ContentViewModeMenu::OnActiveCycle()
{
    // The entry's index goes over unconverted, so modeNames must keep the order of the modes.
    contentView->setMode(cycle.getActive());
    return 0;
}

}  // namespace Components
