/*
 * Builds a one-column list of stash messages and reports a change of its active entry to the
 * owner. object() creates the object with the owner stored in it and makes the list notify itself;
 * ListRows copies and frees the rows and calls display() to draw them.
 */
#include "Components/MCC/StashListBuilder.hpp"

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

constexpr const char* Signature = "IPTR Components::MCC::StashListClass::dispatcher(IClass*, Object*, Msg)";

// Shared by all rows: the list reads the text after display() has returned, so it can't be in a
// local.
char column[128];
char empty[] = "";

void display(const StashListRow* row, char** array)
{
    if (row == nullptr) {
        array[0] = empty;
        return;
    }
    putColumn(column, sizeof(column), literalText(fieldText(row->message)));
    array[0] = column;
}

IPTR dispatcher(struct IClass* cl, Object* obj, Msg msg)
{
    return ListRows<StashListRow>::dispatch(Signature, cl, obj, msg, display);
}

// The class's entry as the toolkit calls it.
const void* const Gate = reinterpret_cast<const void*>(&dispatcher);

}  // namespace

StashListBuilder::StashListBuilder() : ListBuilderTemplate(MUI::List::className, "StashList") {}

ActionRoot<MUI::List> StashListBuilder::object(OnActiveEntryDispatcher* dispatcher)
{
    // Converted to the virtual base first, because the instance data holds exactly that pointer
    // type.
    addPointer(MCCA_Dispatcher, static_cast<ActionDispatcherRoot*>(dispatcher));
    ActionRoot<MUI::List> created = create(InstanceDataSize, Gate);
    notifyMethod(created, MUIA_List_Active, everyTime(), created, MCCM_OnActiveEntry);
    return created;
}

}  // namespace Components::MCC
