#include "Components/Windows/CreateBranchWindow.hpp"

#include "Components/Windows/BranchNameAction.hpp"
#include "Core/Text.hpp"
#include "Git/ServiceManagerCore.hpp"

namespace Components {

namespace {
constexpr int Title = 145;        // "Create Branch..."
constexpr int Info = 167;         // "Your new branch will be based on ..."
constexpr int Name = 57;          // "Name"
constexpr int Placeholder = 3;    // "branch name"
constexpr int ButtonLabel = 168;  // "_Create Branch"
}  // namespace

CreateBranchWindow::CreateBranchWindow()
    : EnterStringValueWindow(Text::Labels[Title], Text::Labels[Info], Text::Labels[Name],
                             Text::Placeholders[Placeholder], Text::Labels[ButtonLabel])
{
}

ULONG CreateBranchWindow::OnLeftButtonClick()
{
    runBranchNameAction(*this, [](const Repository& repository, const std::string& name) {
        Git::ServiceManager().createBranch(repository, name);
    });
    return 0;
}

}  // namespace Components
