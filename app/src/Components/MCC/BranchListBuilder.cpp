/*
 * Shows git branches in a one-column MUI list and reports changes of the active entry to a C++
 * owner. ListRows handles the class's methods and calls display for the text of a row, while
 * object() stores the owner and adds the notification.
 */
#include "Components/MCC/BranchListBuilder.hpp"

#include <cstring>
#include <string>

#include "AOS/SafeFormat.hpp"
#include "Core/Text.hpp"

#include "Components/MCC/DispatchAction.hpp"
#include "Components/MCC/InstanceData.hpp"
#include "Components/MCC/ListClass.hpp"
#include "Components/MCC/Notifications.hpp"
#include "MUI/MCC/Identifiers.hpp"

namespace Components::MCC {

namespace {

constexpr const char* Signature = "IPTR Components::MCC::BranchListClass::dispatcher(IClass*, Object*, Msg)";

// display hands out a pointer to this buffer, so it must outlive the call; the next row shown
// overwrites it, in whichever list of the class.
char column[256];
char empty[] = "";

// Bold for the current branch, then the branch's label: the current-branch
// label wins over the remote one.
void display(const BranchListRow* row, char** array)
{
    if (row == nullptr) {
        array[0] = empty;
        return;
    }
    // The bold escape is added outside literalText, which takes the name alone, so that escapes
    // within a branch name are shown and not obeyed.
    std::string text = row->current ? "\033b" : "";
    text += literalText(fieldText(row->name));
    if (row->current) {
        text += " " + Text::Labels[53];
    } else if (row->remote) {
        text += " " + Text::Labels[54];
    }
    putColumn(column, sizeof(column), text);
    array[0] = column;
}

IPTR dispatcher(struct IClass* cl, Object* obj, Msg msg)
{
    return ListRows<BranchListRow>::dispatch(Signature, cl, obj, msg, display);
}

// The class's entry as the toolkit calls it.
const void* const Gate = reinterpret_cast<const void*>(&dispatcher);

}  // namespace

BranchListBuilder::BranchListBuilder() : ListBuilderTemplate(MUI::List::className, "BranchList") {}

ActionRoot<MUI::List> BranchListBuilder::object(OnActiveEntryDispatcher* dispatcher)
{
    addPointer(MCCA_Dispatcher, static_cast<ActionDispatcherRoot*>(dispatcher));
    ActionRoot<MUI::List> created = create(InstanceDataSize, Gate);
    notifyMethod(created, MUIA_List_Active, everyTime(), created, MCCM_OnActiveEntry);
    return created;
}

}  // namespace Components::MCC
