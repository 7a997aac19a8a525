/*
 * Supplies the texts and the git call for a dialog that asks for one branch name, and binds it to
 * a repository each time it opens.
 */
#include "Components/Windows/CreateBranchWindow.hpp"

#include "Components/Windows/BranchNameAction.hpp"
#include "Core/Text.hpp"
#include "Git/ServiceManagerCore.hpp"

namespace Components {

namespace {
constexpr int CreateBranchTitle = 145;        // "Create Branch..."
constexpr int CreateBranchInfo = 167;         // "Your new branch will be based on ..."
constexpr int CreateBranchName = 57;          // "Name"
constexpr int CreateBranchPlaceholder = 3;    // "branch name"
constexpr int CreateBranchButtonLabel = 168;  // "_Create Branch"
}  // namespace

CreateBranchWindow::CreateBranchWindow()
    : EnterStringValueWindow(Text::Labels[CreateBranchTitle], Text::Labels[CreateBranchInfo], Text::Labels[CreateBranchName],
                             Text::Placeholders[CreateBranchPlaceholder], Text::Labels[CreateBranchButtonLabel])
{
}

void CreateBranchWindow::open()
{
    // The binding is set before the window shows, so the dialog never appears still bound to the
    // repository of an earlier use.
    repositoryBinding.follow();
    Open();
}

ULONG CreateBranchWindow::OnLeftButtonClick()
{
    // The lambda holds only the git call; the repository and the name are handed to it by the
    // helper.
    runBranchNameAction(*this, [](const Repository& repository, const std::string& name) {
        Git::ServiceManager().createBranch(repository, name);
    });
    return 0;
}

}  // namespace Components
