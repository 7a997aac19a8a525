/*
 * Stashes a chosen set of paths. open keeps the paths, binds the window to a repository and fills
 * the list for display; OnLeftButtonClick later passes the kept paths, not the list's rows, to
 * git. After the stash the window closes and two events tell the rest of the program.
 */
#include "Components/Stash/StashWindow.hpp"

#include <libraries/mui.h>

#include "Components/Requesters/Requesters.hpp"
#include "Components/WindowIds.hpp"
#include "Core/EventBus.hpp"
#include "Core/EventId.hpp"
#include "Core/Text.hpp"
#include "Git/ServiceManagerCore.hpp"
#include "MUI/GroupBuilder.hpp"
#include "MUI/ListBuilder.hpp"
#include "MUI/MakeObject.hpp"
#include "MUI/TextBuilder.hpp"
#include "MUI/LiteralDisplayHook.hpp"

namespace Components {

namespace {
constexpr LONG StashReadListFrame = 5;
constexpr LONG StashReadListBackground = 41;
const std::string noFilesText = "No file(s) selected.";
}  // namespace

StashWindow::StashWindow()
{
    // MUI's built-in string hooks give the list its own copy of each path and free it when the
    // entry goes, so the rows do not depend on the files vector.
    fileList = MUI::ListBuilder()
                   .tagConstructHook(MUIV_List_ConstructHook_String)
                   .tagDestructHook(MUIV_List_DestructHook_String)
                   .tagDisplayHook(MUI::literalDisplayHook())
                   .tagFrame(StashReadListFrame)
                   .tagBackground(StashReadListBackground)
                   .tagCycleChain(1)
                   .object();
    window = makeWindow(Text::Labels[42], WindowIds::Stash,
                        MUI::GroupBuilder()
                            .tagChild(MUI::TextBuilder().tagContents(Text::Labels[26]).object())
                            .tagChild(fileList)
                            .tagChild(nameRow)
                            .tagChild(nameString)
                            .tagChild(buttonRow)
                            .object()
                            .object());
}

void StashWindow::open(const std::vector<std::string>& paths)
{
    // Replaces the paths of the previous opening, which a second click would otherwise stash
    // again.
    files = paths;
    if (files.empty()) {
        messageRequest(*this, noFilesText);
        return;
    }
    // Bound only after the check for no paths, so a refused opening leaves the binding as it was.
    repositoryBinding.follow();
    fileList.Clear();
    // Quiet mode holds back redrawing until all the paths are in.
    fileList.setQuiet(true);
    fileList.InsertBottom(files);
    fileList.setQuiet(false);
    Open();
}

ULONG StashWindow::OnLeftButtonClick()
{
    const std::string text = message();
    const Repository* repository = actingRepository();
    // With no repository to act on, the window stays open and keeps its paths and name.
    if (repository == nullptr) {
        return 0;
    }
    Git::ServiceManager().stashWithUntracked(*repository, files, text);
    Close();
    EventBus::instance().publish(EventId::Refresh);
    EventBus::instance().publish(EventId::StashesChanged);
    return 0;
}

}  // namespace Components
