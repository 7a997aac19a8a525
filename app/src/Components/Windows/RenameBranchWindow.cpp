/*
 * Shows the current branch's name in a one-field dialog and passes the confirmed name on to git's
 * rename through runBranchNameAction.
 */
#include "Components/Windows/RenameBranchWindow.hpp"

#include "Components/Requesters/Requesters.hpp"
#include "Components/Windows/BranchNameAction.hpp"
#include "Core/RepositoryManagerCore.hpp"
#include "Core/Text.hpp"
#include "Git/ServiceManagerCore.hpp"

namespace Components {

namespace {
constexpr int RenameBranchTitle = 147;         // "Rename Branch..."
constexpr int RenameBranchInfo = 172;          // "Please provide a new name for current branch."
constexpr int RenameBranchName = 57;           // "Name"
constexpr int RenameBranchPlaceholder = 3;     // "branch name"
constexpr int RenameBranchButtonLabel = 173;   // "_Rename Branch"
constexpr int RenameBranchNoRepository = 3;    // "\ecNo repository selected."
}  // namespace

RenameBranchWindow::RenameBranchWindow()
    : EnterStringValueWindow(Text::Labels[RenameBranchTitle], Text::Labels[RenameBranchInfo], Text::Labels[RenameBranchName],
                             Text::Placeholders[RenameBranchPlaceholder], Text::Labels[RenameBranchButtonLabel])
{
}

void RenameBranchWindow::open()
{
    const Repository* current = RepositoryManagerCore::instance().current();
    // This check comes before bind(), so without a current repository neither the binding nor the
    // field changes.
    if (current == nullptr) {
        messageRequest(*this, Text::Messages[RenameBranchNoRepository]);
        return;
    }
    setValue(Git::ServiceManager().getCurrentBranch(repositoryBinding.bind()));
    Open();
}

ULONG RenameBranchWindow::OnLeftButtonClick()
{
    // Both arguments come from runBranchNameAction, so the lambda never asks for the current
    // repository itself; that may have changed since the window was opened. Only the git call is
    // specific to this window.
    runBranchNameAction(*this, [](const Repository& repository, const std::string& name) {
        Git::ServiceManager().renameBranch(repository, name);
    });
    return 0;
}

}  // namespace Components
