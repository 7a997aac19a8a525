/*
 * Lines up the five tool bar buttons in one horizontal MUI group; as members declared before the
 * group, they are already constructed when the constructor body asks for their objects.
 */
#include "Components/ToolBar/TopNavBar.hpp"

#include "Components/WindowIds.hpp"
#include "MUI/GroupBuilder.hpp"

namespace Components {

TopNavBar::TopNavBar()
{
    group = MUI::GroupBuilder()
                .tagUserData(WindowIds::TopNavBar.id)
                .tagObjectID(WindowIds::TopNavBar)
                .tagHoriz(true)
                .tagChild(leftSideBarButton.object())
                .tagChild(currentBranch.object())
                .tagChild(fetch.object())
                .tagChild(pull.object())
                .tagChild(push.object())
                .object();
}

}  // namespace Components
