/*
 * Offers a popup menu for one commit and carries out the chosen entry. setCommit() copies the
 * row's fields into strings, and OnClick() later works from those copies, so the row need not live
 * until the click. Until the first setCommit() the strings are empty.
 */
#include "Components/History/LogActionButton.hpp"

#include "AOS/Exec/ClipboardDeviceScope.hpp"
#include "Components/Buttons/PopupBelow.hpp"
#include "Core/RepositoryManagerCore.hpp"
#include "Core/Text.hpp"
#include "Git/ServiceManagerCore.hpp"
#include "MUI/MenuBuilder.hpp"
#include "MUI/Menuitem.hpp"
#include "MUI/MenustripBuilder.hpp"

namespace Components {

// The item ids are members declared above popup, so they already hold their values when the menu
// is built from them. popupScope comes last because it takes the finished strip.
LogActionButton::LogActionButton()
    : BasicButton(Text::Labels[59], Text::Tooltips[3], 0),
      popup(MUI::MenustripBuilder()
                .tagChild(MUI::MenuBuilder()
                              .tagChild(MUI::Menuitem::Item(Text::Labels[90], copyMessageId))
                              .tagChild(MUI::Menuitem::Item(Text::Labels[91], copyAuthorId))
                              .tagChild(MUI::Menuitem::Item(Text::Labels[89], copyHashId))
                              .tagChild(MUI::Menuitem::Separator())
                              .tagChild(MUI::Menuitem::Item(Text::Labels[88], checkoutId))
                              .object())
                .object()),
      popupScope(popup.object())
{
}

void LogActionButton::setCommit(const MCC::HistoryListRow& row)
{
    hash = MCC::fieldText(row.hash);
    author = MCC::fieldText(row.author);
    message = MCC::fieldText(row.comment);
}

// A result that equals none of the four ids matches no branch, and nothing is done.
ULONG LogActionButton::OnClick()
{
    const ULONG chosen = popupBelow(popup, root());
    if (chosen == checkoutId) {
        // The repository is the one current at the click, while the hash dates from the last
        // setCommit().
        Git::ServiceManager().checkoutCommit(RepositoryManagerCore::instance().getCurrent(), hash);
    } else if (chosen == copyAuthorId) {
        AOS::Exec::ClipboardDeviceScope::instance().writeText(author);
    } else if (chosen == copyHashId) {
        AOS::Exec::ClipboardDeviceScope::instance().writeText(hash);
    } else if (chosen == copyMessageId) {
        AOS::Exec::ClipboardDeviceScope::instance().writeText(message);
    }
    return 0;
}

}  // namespace Components
