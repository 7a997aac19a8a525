#pragma once

#include <string>
#include <vector>

#include <exec/types.h>
#include <intuition/classusr.h>

#include "AOS/Identifier.hpp"
#include "Components/Buttons/LeftButton.hpp"
#include "Components/Buttons/LeftButtonInterface.hpp"
#include "Components/MCC/ActionRoot.hpp"
#include "Components/MCC/ActionWindowDispatcher.hpp"
#include "Components/MCC/BranchListRow.hpp"
#include "Components/MCC/OnActiveEntryDispatcher.hpp"
#include "Components/WindowRoot.hpp"
#include "Git/BranchListMode.hpp"
#include "MUI/Area.hpp"
#include "MUI/List.hpp"
#include "MUI/Text.hpp"
#include "MUI/Window.hpp"

namespace Components {

// The base of the windows that act on one branch picked from a list: an
// explanation, the branch list, an action button and "_Cancel". Every
// opening reloads the list from git, with no entry active and the action
// button disabled, and binds the window to the current repository: the
// actions work on that repository only (RepositoryBinding).
//
// A row holds at most 255 bytes of a branch's name; the window keeps every
// row's whole name beside it, and the actions use that whole name, so a
// longer name is shown cut but acted on as it is.
class SelectBranchBaseWindow : public WindowRoot,
                               public LeftButtonInterface,
                               public MCC::OnActiveEntryDispatcher,
                               public MCC::ActionWindowDispatcher {
public:
    SelectBranchBaseWindow(const std::string& info, const std::string& buttonLabel, const Git::BranchListMode& mode,
                           bool skipCurrent);

    // Closes the window; the subclasses replace it with their action.
    ULONG OnLeftButtonClick() override;
    ULONG OnActiveEntry() override { return 0; }
    ULONG OnWindowOpen() override;

    void loadBranches();
    bool hasSelection() const;
    // The whole name of the active row; empty when none is active.
    std::string getSelectedName() const;
    // The active row, null when none is active.
    const MCC::BranchListRow* getSelectedEntry() const;

    const MUI::List& branchList() const { return list; }
    const LeftButton& actionButton() const { return action; }
    const MUI::Area& cancelButton() const { return cancel; }

protected:
    ~SelectBranchBaseWindow() = default;

    // The subclass's window around the base's objects, with the extra row
    // (null for none) between the list and the buttons. Kept by pointer:
    // the title must outlive the window.
    MCC::ActionRoot<MUI::Window> buildWindow(const std::string& title, const AOS::Identifier& id, Object* extraRow);
    // The close gadget and "_Cancel" close the window.
    void closeNotifications(const MUI::Window& window) const;
    // Any change of the active row enables the action button.
    void enableActionOnActiveRow() const;

    // The whole name of each row, in row order.
    const std::vector<std::string>& rowNames() const { return names; }

private:
    const Git::BranchListMode listMode;
    const bool skipCurrent;
    MUI::Text infoText;
    MUI::List list;
    LeftButton action;
    MUI::Area cancel;
    std::vector<std::string> names;
};

}  // namespace Components
