/*
 * Turns the row picked in the base class's branch list into a git switch. The click handler reads
 * the selected row, decides whether a remote branch already has a listed counterpart, and runs the
 * switch on the acting repository. It then publishes BranchesChanged and closes the window; the
 * early returns leave it open.
 */
#include "Components/Windows/SwitchBranchWindow.hpp"

#include <string>

#include "Components/MCC/FieldText.hpp"
#include "Components/Requesters/Requesters.hpp"
#include "Components/WindowIds.hpp"
#include "Core/EventBus.hpp"
#include "Core/Text.hpp"
#include "Git/ServiceManagerCore.hpp"

namespace Components {

namespace {
constexpr int SwitchBranchTitle = 164;        // "Switch Branch to..."
constexpr int SwitchBranchInfo = 165;         // "Switch the current working branch ..."
constexpr int SwitchBranchButtonLabel = 166;  // "_Switch Branch"
constexpr int SwitchBranchNoSelection = 12;   // "No Selection!"
}  // namespace

SwitchBranchWindow::SwitchBranchWindow()
    : SelectBranchBaseWindow(Text::Labels[SwitchBranchInfo], Text::Labels[SwitchBranchButtonLabel], Git::BranchListMode::All, false),
      window(buildWindow(Text::Labels[SwitchBranchTitle], WindowIds::SwitchBranch, nullptr))
{
    closeNotifications(window);
    enableActionOnActiveRow();
}

ULONG SwitchBranchWindow::OnLeftButtonClick()
{
    const MCC::BranchListRow* row = getSelectedEntry();
    if (row == nullptr) {
        messageRequest(*this, Text::Errors[SwitchBranchNoSelection]);
        return 0;
    }
    std::string name = getSelectedName();
    bool remote = row->remote;
    if (remote) {
        // Only the first slash separates the remote's name: "origin/feature/x" gives "feature/x".
        // If that name is listed, it replaces the remote one and the remote flag is dropped;
        // otherwise the full name and the flag go to git unchanged.
        const std::size_t slash = name.find('/');
        const std::string shortName = slash == std::string::npos ? name : name.substr(slash + 1);
        for (const std::string& listed : rowNames()) {
            if (listed == shortName) {
                name = shortName;
                remote = false;
                break;
            }
        }
    }
    const Repository* repository = actingRepository();
    if (repository == nullptr) {
        return 0;
    }
    Git::ServiceManager().switchBranch(*repository, Git::Branch(name, false, remote));
    EventBus::instance().publish(EventId::BranchesChanged);
    Close();
    return 0;
}

}  // namespace Components
