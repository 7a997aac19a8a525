/*
 * Assembles a tabbed page group from a list of tabs. The title object goes into the group first
 * and the pages are added behind it, while the tab texts go into the title object, in the same
 * order as the pages.
 */
#include "Components/Tabs/TabsContainer.hpp"

#include <libraries/mui.h>

#include "MUI/GroupBuilder.hpp"
#include "MUI/TextBuilder.hpp"
#include "MUI/TitleBuilder.hpp"

namespace Components {

TabsContainer::TabsContainer(const std::vector<Tab>& tabs)
{
    title = MUI::TitleBuilder().object();
    pages = MUI::GroupBuilder()
                .tagPageMode(true)
                .tagBackground(MUII_RegisterBack)
                .tagFrame(MUIV_Frame_Register)
                .tagCycleChain(1)
                .tagChild(title)
                .object();
    for (const Tab& tab : tabs) {
        title.AddTail(MUI::TextBuilder().tagContents(tab.title).object());
    }
    for (const Tab& tab : tabs) {
        if (tab.page != nullptr) {
            pages.AddTail(*tab.page);
        }
    }
}

}  // namespace Components
