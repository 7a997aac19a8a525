/*
 * Puts a command list and a help view side by side in one window, with a balance bar between them
 * for shifting the width. The list is given the view's address, so a choice made on the left can
 * be shown on the right.
 */
#include "Components/Windows/GitHelpWindow.hpp"

#include <libraries/mui.h>

#include "AOS/ValueObject.hpp"
#include "Components/WindowIds.hpp"
#include "Core/AppIdentity.hpp"
#include "Core/Text.hpp"
#include "MUI/BalanceBuilder.hpp"
#include "MUI/GroupBuilder.hpp"
#include "MUI/Notifier.hpp"
#include "MUI/WindowBuilder.hpp"

namespace Components {

namespace {
constexpr LONG WindowWidth = 600;
constexpr LONG WindowAltWidth = 800;
}  // namespace

// helpView is declared before commandList, so it is constructed before its address is handed over
// and destroyed after the list that holds it.
GitHelpWindow::GitHelpWindow()
    : helpView(Text::Messages[12], Text::Messages[13]),
      commandList(&helpView),
      window(MUI::WindowBuilder()
                 .tagTitle(Text::Labels[160])
                 .tagScreenTitle(AppIdentity::ScreenTitle)
                 .tagID(WindowIds::GitHelp)
                 .tagWidth(WindowWidth)
                 .tagAltWidth(WindowAltWidth)
                 .tagRootObject(MUI::GroupBuilder()
                                    .tagHoriz(true)
                                    .tagChild(commandList.object())
                                    .tagChild(MUI::BalanceBuilder().object())
                                    .tagChild(helpView.object())
                                    .object()
                                    .object())
                 .object())
{
    // MUI only reports a click on the close gadget; without this notification the window would
    // stay open.
    MUI::Notifier(window, MUIA_Window_CloseRequest, AOS::ValueObject(true)).to(window).setOpen(false, true);
}

}  // namespace Components
