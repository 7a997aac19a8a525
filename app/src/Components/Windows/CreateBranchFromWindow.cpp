/*
 * Builds the dialog that makes a branch from a picked one and keeps its action button in step with
 * the name field. A change of the field's text runs a hook that reads the new text and the list's
 * active row, then enables or disables the button. A press finds the repository, hands the trimmed
 * name and the picked branch to the git service, closes the window and publishes the change of
 * branches.
 */
#include "Components/Windows/CreateBranchFromWindow.hpp"

#include <iostream>

#include <libraries/mui.h>

#include "AOS/StringUtils.hpp"
#include "Components/MCC/Notifications.hpp"
#include "Components/WindowIds.hpp"
#include "Core/EventBus.hpp"
#include "Core/FailureReport.hpp"
#include "Core/Text.hpp"
#include "Git/ServiceManagerCore.hpp"
#include "MUI/GroupBuilder.hpp"
#include "MUI/List.hpp"
#include "MUI/MakeObject.hpp"
#include "MUI/Notifier.hpp"
#include "MUI/StringBuilder.hpp"

namespace {

constexpr const char* CheckSignature = "void CheckStringValue(Hook*, Object*, void**)";

// Placeholder indexes Text::Placeholders, the other four index Text::Labels, so the numbers are
// not interchangeable.
constexpr int CreateBranchFromTitle = 169;        // "Create Branch From..."
constexpr int Info = 170;         // "Select existing branch to create new branch from."
constexpr int ButtonLabel = 171;  // "_Create Branch"
constexpr int Name = 57;          // "Name"
constexpr int Placeholder = 3;    // "branch name"

IPTR checkEntry(Hook* hook, APTR object, APTR message)
{
    CheckStringValue(hook, static_cast<Object*>(object), static_cast<void**>(message));
    return 0;
}

// The hook is static because the notification keeps only its address, which must stay valid as
// long as a notification can fire.
Hook& checkHook()
{
    static Hook hook{{nullptr, nullptr}, HookEntry, checkEntry, nullptr};
    return hook;
}

}  // namespace

void CheckStringValue(Hook* /*hook*/, Object* /*object*/, void** message)
{
    try {
        const char* contents = static_cast<const char*>(message[0]);
        const MUI::List list(static_cast<Object*>(message[1]));
        MUI::Area button(static_cast<Object*>(message[2]));
        // Null contents count as empty text, which disables the button; a std::string must not be
        // built from null.
        const std::string text = contents != nullptr ? contents : "";
        if (!list.isActiveOff() && !StringUtils::isEmpty(text)) {
            button.Enable();
        } else {
            button.Disable();
        }
    } catch (...) {
        // A hook reports on the error stream only.
        std::cerr << CheckSignature << "\n" << currentFailureText() << "\n";
    }
}

namespace Components {

// Members are initialised in declaration order, so name must stay declared before window, whose
// group takes it as a child.
CreateBranchFromWindow::CreateBranchFromWindow()
    : SelectBranchBaseWindow(Text::Labels[Info], Text::Labels[ButtonLabel], Git::BranchListMode::All, false),
      name(MUI::StringBuilder()
               .tagFrame(MUIV_Frame_String)
               .tagCycleChain(1)
               .tagPlaceholder(Text::Placeholders[Placeholder])
               .object()),
      window(buildWindow(Text::Labels[CreateBranchFromTitle], WindowIds::CreateBranch,
                         MUI::GroupBuilder()
                             .tagHoriz(true)
                             .tagChild(MUI::MakeObject::Label(Text::Labels[Name]))
                             .tagChild(name)
                             .object()
                             .object()))
{
    closeNotifications(window);
    // MUI puts the new contents in place of MUIV_TriggerValue. The three values after the hook
    // arrive as message[0] to message[2], so their order must match the reads in CheckStringValue.
    MUI::Notifier(name, MUIA_String_Contents, MCC::everyTime())
        .to(name)
        .CallHook(&checkHook(), MUIV_TriggerValue, branchList().object(), actionButton().object());
}

std::string CreateBranchFromWindow::getName() const
{
    std::string text = name.getContents();
    return StringUtils::trim(text);
}

ULONG CreateBranchFromWindow::OnLeftButtonClick()
{
    const Repository* repository = actingRepository();
    if (repository == nullptr) {
        return 0;
    }
    // The git call comes first: if it throws, the window stays open and no change of branches is
    // published.
    Git::ServiceManager().createBranchFrom(*repository, getName(), getSelectedName());
    Close();
    EventBus::instance().publish(EventId::BranchesChanged);
    return 0;
}

}  // namespace Components
