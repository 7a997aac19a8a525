#include "Components/Windows/RenameBranchWindow.hpp"

#include "Components/Requesters/Requesters.hpp"
#include "Components/Windows/BranchNameAction.hpp"
#include "Core/RepositoryManagerCore.hpp"
#include "Core/Text.hpp"
#include "Git/ServiceManagerCore.hpp"

namespace Components {

namespace {
constexpr int Title = 147;         // "Rename Branch..."
constexpr int Info = 172;          // "Please provide a new name for current branch."
constexpr int Name = 57;           // "Name"
constexpr int Placeholder = 3;     // "branch name"
constexpr int ButtonLabel = 173;   // "_Rename Branch"
constexpr int NoRepository = 3;    // "\ecNo repository selected."
}  // namespace

RenameBranchWindow::RenameBranchWindow()
    : EnterStringValueWindow(Text::Labels[Title], Text::Labels[Info], Text::Labels[Name],
                             Text::Placeholders[Placeholder], Text::Labels[ButtonLabel])
{
}

void RenameBranchWindow::open()
{
    const Repository* current = RepositoryManagerCore::instance().current();
    if (current == nullptr) {
        messageRequest(*this, Text::Messages[NoRepository]);
        return;
    }
    setValue(Git::ServiceManager().getCurrentBranch(repositoryBinding.bind()));
    Open();
}

ULONG RenameBranchWindow::OnLeftButtonClick()
{
    runBranchNameAction(*this, [](const Repository& repository, const std::string& name) {
        Git::ServiceManager().renameBranch(repository, name);
    });
    return 0;
}

}  // namespace Components
