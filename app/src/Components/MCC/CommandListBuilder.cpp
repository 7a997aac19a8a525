/*
 * Shows git's commands and their group headings in a one-column MUI list and reports changes of
 * the active entry to a C++ owner. ListRows handles the class's methods and calls display for each
 * row's text; the row's description is not displayed here.
 */
#include "Components/MCC/CommandListBuilder.hpp"

#include <cstring>
#include <string>

#include "AOS/SafeFormat.hpp"
#include "Components/MCC/DispatchAction.hpp"
#include "Components/MCC/InstanceData.hpp"
#include "Components/MCC/ListClass.hpp"
#include "Components/MCC/Notifications.hpp"
#include "MUI/MCC/Identifiers.hpp"

namespace Components::MCC {

namespace {

constexpr const char* Signature = "IPTR Components::MCC::CommandListClass::dispatcher(IClass*, Object*, Msg)";

// Shared by all lists of the class and overwritten by the next row shown, so its text must be used
// before then.
char column[64];
char empty[] = "";

// Group headings in pen 8.
void display(const CommandListRow* row, char** array)
{
    if (row == nullptr) {
        array[0] = empty;
        return;
    }
    // Only a heading gets the pen escape: "main" as a group becomes the escape followed by "main",
    // as a command just "main".
    std::string text = row->group ? "\0338" : "";
    text += literalText(fieldText(row->name));
    putColumn(column, sizeof(column), text);
    array[0] = column;
}

IPTR dispatcher(struct IClass* cl, Object* obj, Msg msg)
{
    return ListRows<CommandListRow>::dispatch(Signature, cl, obj, msg, display);
}

// The class's entry as the toolkit calls it.
const void* const Gate = reinterpret_cast<const void*>(&dispatcher);

}  // namespace

CommandListBuilder::CommandListBuilder() : ListBuilderTemplate(MUI::List::className, "CommandList") {}

ActionRoot<MUI::List> CommandListBuilder::object(OnActiveEntryDispatcher* dispatcher)
{
    addPointer(MCCA_Dispatcher, static_cast<ActionDispatcherRoot*>(dispatcher));
    ActionRoot<MUI::List> created = create(InstanceDataSize, Gate);
    notifyMethod(created, MUIA_List_Active, everyTime(), created, MCCM_OnActiveEntry);
    return created;
}

}  // namespace Components::MCC
