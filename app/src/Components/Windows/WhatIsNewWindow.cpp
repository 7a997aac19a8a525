/*
 * Shows the release changes as one read-only list under a version header, with an Ok button below.
 * The constructor does all the work: it creates the list and the button, places them in the
 * window, fills the list section by section and finally connects the button to closing. The texts
 * come from the shared tables in Text, so this code only fixes their order.
 */
#include "Components/Windows/WhatIsNewWindow.hpp"

#include <string>

#include <libraries/mui.h>

#include "AOS/SafeFormat.hpp"
#include "Components/WindowIds.hpp"
#include "Components/Windows/InformationWindow.hpp"
#include "Core/AppIdentity.hpp"
#include "Core/Text.hpp"
#include "MUI/GroupBuilder.hpp"
#include "MUI/ListBuilder.hpp"
#include "MUI/MakeObject.hpp"
#include "MUI/TextBuilder.hpp"
#include "MUI/WindowBuilder.hpp"

namespace Components {

namespace {
constexpr int WhatIsNewTitle = 229;        // "What is New..."
constexpr int Header = 230;       // the versions, "{}" for the previous one
constexpr int NewFeatures = 231;  // "\e8New Features:"
constexpr int Updates = 232;      // "\e8Updates:"
constexpr int BugFixes = 233;     // "\e8Bug Fixes:"
}  // namespace

// The list and the button are made in the initialiser list because the window built in the body
// takes them as children.
WhatIsNewWindow::WhatIsNewWindow()
    : changes(MUI::ListBuilder()
                  .tagCycleChain(1)
                  .tagFrame(MUIV_Frame_ReadList)
                  .tagFont(MUIV_Font_Fixed)
                  .tagConstructHook(MUIV_List_ConstructHook_String)
                  .tagDestructHook(MUIV_List_DestructHook_String)
                  .object()),
      ok(makeOkButton())
{
    // The label holds a "{}" that is replaced by the previous version's text.
    const std::string header = safeFormat(Text::Labels[Header], Text::WhatsNew::PreviousVersion);
    // 640 by 480 is the normal size, 800 by 600 the alternate one for the zoomed window.
    window = MUI::WindowBuilder()
                 .tagTitle(Text::Labels[WhatIsNewTitle])
                 .tagScreenTitle(AppIdentity::ScreenTitle)
                 .tagID(WindowIds::WhatIsNew)
                 .tagWidth(640)
                 .tagAltWidth(800)
                 .tagHeight(480)
                 .tagAltHeight(600)
                 .tagRootObject(MUI::GroupBuilder()
                                    .tagBackground(std::string(InformationBackground))
                                    .tagChild(MUI::TextBuilder().tagContents(header).object())
                                    .tagChild(changes)
                                    .tagChild(MUI::MakeObject::HCenter(ok))
                                    .object())
                 .object();

    // Each heading is appended just before its entries, and this call order alone forms the
    // sections. Quiet mode keeps the list from redrawing at each of the six inserts.
    changes.setQuiet(true);
    changes.InsertSingleBottom(Text::Labels[NewFeatures]);
    changes.InsertBottom(Text::WhatsNew::NewFeatures);
    changes.InsertSingleBottom(Text::Labels[Updates]);
    changes.InsertBottom(Text::WhatsNew::Updates);
    changes.InsertSingleBottom(Text::Labels[BugFixes]);
    changes.InsertBottom(Text::WhatsNew::BugFixes);
    changes.setQuiet(false);

    closeOnOk(ok, window);
}

}  // namespace Components
