/*
 * Shows a list of items for confirmation and passes the click on to the subclass's apply. Each
 * opening binds the window to the current repository and replaces the items, both in the vector
 * that apply reads and in the list on screen. Only the vector keeps the caller's order.
 */
#include "Components/Windows/ListWindowRoot.hpp"

#include <libraries/mui.h>

#include "Components/Windows/WindowClosers.hpp"
#include "Core/AppIdentity.hpp"
#include "Core/Text.hpp"
#include "MUI/GroupBuilder.hpp"
#include "MUI/ListBuilder.hpp"
#include "MUI/MakeObject.hpp"
#include "MUI/TextBuilder.hpp"
#include "MUI/WindowBuilder.hpp"
#include "MUI/LiteralDisplayHook.hpp"

namespace Components {

namespace {
constexpr int ListWindowRootCancelLabel = 254;  // "_Cancel"
}

// The string construct and destruct hooks make the list own copies of its rows and free them
// again. The compare hook gives InsertSorted its order. titleText is declared first because the
// window keeps a pointer to it.
ListWindowRoot::ListWindowRoot(const AOS::Identifier& id, const std::string& title, const std::string& info,
                               const std::string& buttonLabel)
    : titleText(title),
      infoText(MUI::TextBuilder().tagContents(info).object()),
      list(MUI::ListBuilder()
               .tagConstructHook(MUIV_List_ConstructHook_String)
               .tagDestructHook(MUIV_List_DestructHook_String)
               .tagDisplayHook(MUI::literalDisplayHook())
               .tagCompareHook(MUIV_List_CompareHook_String)
               .tagFrame(MUIV_Frame_ReadList)
               .tagBackground(MUII_ReadListBack)
               .tagCycleChain(1)
               .object()),
      action(buttonLabel, *this),
      cancel(MUI::MakeObject::SimpleButton(Text::Labels[ListWindowRootCancelLabel])),
      window(MUI::WindowBuilder()
                 .tagTitle(titleText)
                 .tagScreenTitle(AppIdentity::ScreenTitle)
                 .tagID(id)
                 .tagWidth(400)
                 .tagAltWidth(800)
                 .tagRootObject(MUI::GroupBuilder()
                                    .tagChild(infoText)
                                    .tagChild(list)
                                    .tagChild(MUI::GroupBuilder().tagHoriz(true).tagChild(action.object()).tagChild(cancel).object())
                                    .object())
                 .object())
{
    cancel.setCycleChain(1);
    closeOnRequest(window);
    closeOnRelease(cancel, window);
}

// apply runs before Close, while the window and its items are still as the user confirmed them.
ULONG ListWindowRoot::OnLeftButtonClick()
{
    apply();
    Close();
    return 0;
}

void ListWindowRoot::open(const std::vector<std::string>& items)
{
    // Binds the window at the moment the items arrive, so that the action later finds the
    // repository they belong to.
    repositoryBinding.follow();
    // Given "b.c" and "a.c", the list shows a.c first, while items() still returns b.c first.
    kept = items;
    // Quiet holds back redrawing while the rows are replaced; it must be switched off again or the
    // new rows would not be shown.
    list.setQuiet(true);
    list.Clear();
    list.InsertSorted(kept);
    list.setQuiet(false);
    Open();
}

}  // namespace Components
