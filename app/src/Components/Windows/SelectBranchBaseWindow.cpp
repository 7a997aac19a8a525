/*
 * Builds the shared parts of a branch-picking window and keeps its list in step with git. A
 * subclass gets the window from buildWindow and wires it with closeNotifications and
 * enableActionOnActiveRow. At each opening, OnWindowOpen runs loadBranches, which fills two
 * parallel stores: the rows of the list and the whole names. The index of the active row is the
 * key to both, so they must change together.
 */
#include "Components/Windows/SelectBranchBaseWindow.hpp"

#include <libraries/mui.h>

#include "Components/MCC/ActionWindowBuilder.hpp"
#include "Components/MCC/BranchListBuilder.hpp"
#include "Components/MCC/Notifications.hpp"
#include "Components/Requesters/Requesters.hpp"
#include "Components/Windows/WindowClosers.hpp"
#include "Core/AppIdentity.hpp"
#include "Core/RepositoryManagerCore.hpp"
#include "Core/Text.hpp"
#include "Git/ServiceManagerCore.hpp"
#include "MUI/GroupBuilder.hpp"
#include "MUI/MakeObject.hpp"
#include "MUI/Notifier.hpp"
#include "MUI/TextBuilder.hpp"

namespace Components {

namespace {
constexpr int SelectBranchBaseCancelLabel = 254;   // "_Cancel"
constexpr int SelectBranchBaseNoRepository = 3;    // "\ecNo repository selected."
}  // namespace

// Makes the objects without a window; buildWindow gives them their parents. As a MUI object has
// one parent at a time, buildWindow is for one call per instance.
SelectBranchBaseWindow::SelectBranchBaseWindow(const std::string& info, const std::string& buttonLabel,
                                               const Git::BranchListMode& mode, bool skipCurrent)
    : listMode(mode),
      skipCurrent(skipCurrent),
      infoText(MUI::TextBuilder().tagContents(info).object()),
      list(MCC::BranchListBuilder().tagFrame(MUIV_Frame_ReadList).tagCycleChain(1).object(this)),
      action(buttonLabel, *this),
      cancel(MUI::MakeObject::SimpleButton(Text::Labels[SelectBranchBaseCancelLabel]))
{
}

MCC::ActionRoot<MUI::Window> SelectBranchBaseWindow::buildWindow(const std::string& title, const AOS::Identifier& id,
                                                                 Object* extraRow)
{
    MUI::GroupBuilder group;
    group.tagChild(infoText).tagChild(list).tagChild(extraRow);
    group.tagChild(MUI::GroupBuilder().tagHoriz(true).tagChild(action.object()).tagChild(cancel).object());
    return MCC::ActionWindowBuilder()
        .tagTitle(title)
        .tagScreenTitle(AppIdentity::ScreenTitle)
        .tagID(id)
        .tagWidth(300)
        .tagHeight(400)
        .tagAltWidth(400)
        .tagAltHeight(500)
        .tagRootObject(group.object())
        .object(this);
}

void SelectBranchBaseWindow::closeNotifications(const MUI::Window& window) const
{
    closeOnRequest(window);
    closeOnRelease(cancel, window);
}

void SelectBranchBaseWindow::enableActionOnActiveRow() const
{
    MUI::Notifier(list, MUIA_List_Active, MCC::everyTime()).to(action.root()).setDisabled(false, true);
}

ULONG SelectBranchBaseWindow::OnLeftButtonClick()
{
    Close();
    return 0;
}

ULONG SelectBranchBaseWindow::OnWindowOpen()
{
    loadBranches();
    return 0;
}

void SelectBranchBaseWindow::loadBranches()
{
    // Clearing notifies the active row's change, which enables the button:
    // it is disabled after.
    list.Clear();
    // Emptied along with the list, so that index 0 means the same branch in both.
    names.clear();
    MUI::Area(action.object()).Disable();
    list.setQuiet(true);
    const Repository* current = RepositoryManagerCore::instance().current();
    // Runs before the null test, so the binding is renewed at an opening without a repository too.
    repositoryBinding.follow();
    if (current == nullptr) {
        messageRequest(*this, Text::Messages[SelectBranchBaseNoRepository]);
    } else {
        // A copy, so the listing does not hang on the manager's pointer while git runs.
        const Repository repository = *current;
        for (const Git::Branch& branch : Git::ServiceManager().getBranches(repository, listMode, skipCurrent)) {
            MCC::BranchListRow row;
            MCC::copyField(row.name, branch.name);
            row.current = branch.current;
            row.remote = branch.remote;
            // A negative result means the row was not inserted, and its name is then left out too.
            // If the second of three inserts fails, both stores hold the first and third branches
            // at 0 and 1.
            if (list.InsertSingleBottom(&row) >= 0) {
                names.push_back(branch.name);
            }
        }
    }
    list.setQuiet(false);
}

bool SelectBranchBaseWindow::hasSelection() const
{
    return !list.isActiveOff();
}

std::string SelectBranchBaseWindow::getSelectedName() const
{
    const LONG active = list.getActive();
    // No active row gives a negative index. With three names, 0 to 2 pass, while -1 and 3 give the
    // empty string.
    if (active < 0 || static_cast<std::size_t>(active) >= names.size()) {
        return std::string();
    }
    return names[static_cast<std::size_t>(active)];
}

const MCC::BranchListRow* SelectBranchBaseWindow::getSelectedEntry() const
{
    if (!hasSelection()) {
        return nullptr;
    }
    // The row belongs to the list: the pointer must not be kept across loadBranches, which clears
    // it.
    return static_cast<const MCC::BranchListRow*>(list.GetEntry(list.getActive()));
}

}  // namespace Components
