/*
 * Builds a plain window whose content is one text field with a popup button for picking a drawer,
 * and tells whether that popup's requester is open by asking the popup object itself.
 */
#include "Components/Windows/PopaslWindow.hpp"

#include <libraries/mui.h>

#include "MUI/MakeObject.hpp"
#include "MUI/PopaslBuilder.hpp"
#include "MUI/StringBuilder.hpp"

namespace Components {

namespace {
constexpr ULONG PopDrawerImage = MUII_PopDrawer;
}

PopaslWindow::PopaslWindow(const std::string& title, const AOS::Identifier& id)
    : PlainWindow(title, id),
      popasl(MUI::PopaslBuilder()
                 .tagString(MUI::StringBuilder().object())
                 .tagButton(MUI::MakeObject::PopButton(PopDrawerImage))
                 .object())
{
    content().AddTail(popasl);
}

bool PopaslWindow::isPopaslActive() const
{
    return popasl.getActive();
}

}  // namespace Components
