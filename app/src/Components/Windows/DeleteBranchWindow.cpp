/*
 * Deletes a local branch picked in the list that the base class provides, asking once before a
 * normal deletion and again before a forced one. The base supplies the selection and the acting
 * repository, and the git service does the work. When the dialogs have been passed,
 * BranchesChanged is published and then the window closes. The earlier returns of the click
 * handler leave the window open, so another branch can be picked.
 */
#include "Components/Windows/DeleteBranchWindow.hpp"

#include <string>

#include "AOS/SafeFormat.hpp"
#include "Components/Requesters/Requesters.hpp"
#include "Components/WindowIds.hpp"
#include "Core/EventBus.hpp"
#include "Core/Text.hpp"
#include "Git/ServiceManagerCore.hpp"

namespace Components {

namespace {
constexpr int DeleteBranchTitle = 174;           // "Delete Branch..."
constexpr int DeleteBranchInfo = 175;            // "Select branch to delete."
constexpr int DeleteBranchButtonLabel = 176;     // "_Delete Branch"
constexpr int RequestTitle = 47;     // "Delete Branch"
constexpr int DeleteCancel = 250;    // "_Delete|_Cancel"
constexpr int Confirm = 30;          // "\elAre you sure to delete branch? ..."
constexpr int ConfirmForce = 31;     // "The branch ... is not fully merged. ..."
constexpr int NoSelection = 12;      // "No Selection!"
}  // namespace

DeleteBranchWindow::DeleteBranchWindow()
    : SelectBranchBaseWindow(Text::Labels[DeleteBranchInfo], Text::Labels[DeleteBranchButtonLabel], Git::BranchListMode::Local, true),
      window(buildWindow(Text::Labels[DeleteBranchTitle], WindowIds::DeleteBranch, nullptr))
{
    closeNotifications(window);
    enableActionOnActiveRow();
}

ULONG DeleteBranchWindow::OnLeftButtonClick()
{
    if (!hasSelection()) {
        messageRequest(*this, Text::Errors[NoSelection]);
        return 0;
    }
    const Repository* acting = actingRepository();
    if (acting == nullptr) {
        return 0;
    }
    // Copied by value, so both dialogs and both deletion attempts work on the repository that was
    // acting at the click, even if the object behind the pointer changes meanwhile.
    const Repository repository = *acting;
    const std::string name = getSelectedName();
    // The last choice of a requester answers 0: with "_Delete|_Cancel", Delete gives 1 and Cancel
    // gives 0.
    if (choiceRequest(*this, Text::Labels[RequestTitle], safeFormat(Text::Messages[Confirm], literalText(name)),
                      Text::Labels[DeleteCancel]) == 0) {
        return 0;
    }
    Git::ServiceManagerCore& service = Git::ServiceManager();
    // The first attempt is unforced, so git can still refuse; NotFullyMerged is the one result
    // that leads to the second question.
    if (service.deleteBranch(repository, name, false) == Git::ErrorCode::NotFullyMerged) {
        if (choiceRequest(*this, Text::Labels[RequestTitle], safeFormat(Text::Messages[ConfirmForce], literalText(name)),
                          Text::Labels[DeleteCancel]) == 0) {
            return 0;
        }
        service.deleteBranch(repository, name, true);
    }
    EventBus::instance().publish(EventId::BranchesChanged);
    Close();
    return 0;
}

}  // namespace Components
