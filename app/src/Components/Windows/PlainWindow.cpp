/*
 * Builds a minimal window whose only content is its own title as text.
 */
#include "Components/Windows/PlainWindow.hpp"

#include "MUI/GroupBuilder.hpp"
#include "MUI/TextBuilder.hpp"
#include "MUI/WindowBuilder.hpp"

namespace Components {

// titleText is initialised first, since the heading and the window are both built from it.
PlainWindow::PlainWindow(const std::string& title, const AOS::Identifier& id)
    : titleText(title),
      heading(MUI::TextBuilder().tagContents(titleText).object()),
      group(MUI::GroupBuilder().tagChild(heading).object()),
      window(MUI::WindowBuilder().tagTitle(titleText).tagID(id).tagRootObject(group).object())
{
}

}  // namespace Components
