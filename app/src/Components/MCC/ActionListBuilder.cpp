/*
 * Creates list objects that tell a C++ owner when their active entry changes. The list notifies
 * itself with MCCM_OnActiveEntry, and dispatcher() hands that to dispatchShared().
 */
#include "Components/MCC/ActionListBuilder.hpp"

#include "Components/MCC/DispatchAction.hpp"
#include "Components/MCC/InstanceData.hpp"
#include "Components/MCC/Notifications.hpp"
#include "MUI/MCC/Identifiers.hpp"

namespace Components::MCC {

namespace {

constexpr const char* Signature = "IPTR Components::MCC::ActionListClass::dispatcher(IClass*, Object*, Msg)";

IPTR dispatcher(struct IClass* cl, Object* obj, Msg msg)
{
    return dispatchShared(Signature, cl, obj, msg);
}

// The class's entry as the toolkit calls it.
const void* const Gate = reinterpret_cast<const void*>(&dispatcher);

}  // namespace

ActionListBuilder::ActionListBuilder() : ListBuilderTemplate(MUI::List::className, "ActionList") {}

ActionRoot<MUI::List> ActionListBuilder::object(OnActiveEntryDispatcher* dispatcher)
{
    addPointer(MCCA_Dispatcher, static_cast<ActionDispatcherRoot*>(dispatcher));
    ActionRoot<MUI::List> created = create(InstanceDataSize, Gate);
    // The notification is not tied to one value, so it also comes when the list is left with no
    // active entry; OnActiveEntry() must not take a selected row for granted.
    notifyMethod(created, MUIA_List_Active, everyTime(), created, MCCM_OnActiveEntry);
    return created;
}

}  // namespace Components::MCC
