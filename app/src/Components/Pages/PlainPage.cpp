/*
 * Builds the title text before the group that takes it as a child, following the members'
 * declaration order.
 */
#include "Components/Pages/PlainPage.hpp"

#include "MUI/GroupBuilder.hpp"
#include "MUI/TextBuilder.hpp"

namespace Components {

PlainPage::PlainPage(const std::string& title)
    : titleText(title),
      heading(MUI::TextBuilder().tagContents(titleText).object()),
      group(MUI::GroupBuilder().tagChild(heading).object())
{
}

}  // namespace Components
