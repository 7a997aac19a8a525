/*
 * Offers a pop-up menu that copies the shown file's name or path to the clipboard. The strip is
 * built once, in the constructor; a click opens it below the button and passes the chosen kind to
 * FileCopies::copy. The path belongs to the owner and is read through a reference at the click,
 * and an empty one opens no menu.
 */
#include "Components/Diff/ActionLogFileButton.hpp"

#include "Components/Diff/FileCopies.hpp"
#include "Core/Text.hpp"
#include "MUI/MenuBuilder.hpp"
#include "MUI/MenuitemBuilder.hpp"
#include "MUI/MenustripBuilder.hpp"

namespace Components {

namespace {

MUI::Menustrip buildStrip()
{
    using Item = ActionLogFileButton::MenuItem;
    return MUI::MenustripBuilder()
        .tagChild(MUI::MenuBuilder()
                      .tagChild(MUI::Menuitem::Item(Text::Labels[78], Item::CopyFileName))
                      .tagChild(MUI::Menuitem::Item(Text::Labels[79], Item::CopyFullFilePath))
                      .tagChild(MUI::Menuitem::Item(Text::Labels[80], Item::CopyRelativeFilePath))
                      .tagChild(MUI::Menuitem::Separator())
                      .tagChild(MUI::MenuitemBuilder()
                                    .tagTitle(Text::Labels[67])
                                    .tagUserData(Item::CreatePatch)
                                    .tagEnabled(false)
                                    .object())
                      .object())
        .object();
}

}  // namespace

ActionLogFileButton::ActionLogFileButton(const std::string& shownPath)
    : BasicButton(Text::Labels[59], Text::Tooltips[12], 0),
      shownPath(shownPath),
      menustrip(buildStrip()),
      menustripScope(menustrip.object())
{
}

ULONG ActionLogFileButton::OnClick()
{
    const std::string path = shownPath;
    if (path.empty()) {
        return 0;
    }
    const MUI::Text& button = root();
    const ULONG chosen =
        menustrip.Popup(button.object(), 0, button.getLeftEdge(), button.getTopEdge() + button.getHeight());
    switch (chosen) {
    case CopyFileName:
    case CopyFullFilePath:
    case CopyRelativeFilePath:
        // The items are numbered from 1 in the order of FileCopies::Kind, which starts at 0:
        // CopyRelativeFilePath gives 3 - 1 = 2, RelativeFilePath. A change to either order must be
        // made in both.
        FileCopies::copy(static_cast<FileCopies::Kind>(chosen - CopyFileName), path);
        break;
    default:
        break;
    }
    return 0;
}

}  // namespace Components
