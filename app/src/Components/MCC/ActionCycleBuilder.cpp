/*
 * Creates cycle gadgets that report a change of their active entry to a C++ owner. The gadget
 * notifies itself with MCCM_OnActiveCycle, which dispatcher() answers here; other methods go to
 * dispatchShared().
 */
#include "Components/MCC/ActionCycleBuilder.hpp"

#include "Components/MCC/DispatchAction.hpp"
#include "Components/MCC/InstanceData.hpp"
#include "Components/MCC/Notifications.hpp"
#include "MUI/MCC/Identifiers.hpp"

namespace Components::MCC {

namespace {

constexpr const char* Signature = "IPTR Components::MCC::ActionCycleClass::dispatcher(IClass*, Object*, Msg)";

IPTR dispatcher(struct IClass* cl, Object* obj, Msg msg)
{
    // Handled apart because OnActiveCycle belongs to ActionCycleDispatcher and is not an operation
    // of ActionDispatcherRoot.
    if (msg->MethodID == MCCM_OnActiveCycle) {
        return callDispatcher<ActionCycleDispatcher>(Signature, cl, obj, [](auto& d) { return d.OnActiveCycle(); });
    }
    return dispatchShared(Signature, cl, obj, msg);
}

// The class's entry as the toolkit calls it.
const void* const Gate = reinterpret_cast<const void*>(&dispatcher);

}  // namespace

ActionCycleBuilder::ActionCycleBuilder() : CycleBuilderTemplate(MUI::Cycle::className, "ActionCycle") {}

ActionRoot<MUI::Cycle> ActionCycleBuilder::object(ActionCycleDispatcher* dispatcher)
{
    // ActionDispatcherRoot is a virtual base, so its address can differ from the dispatcher's own;
    // the tag must hold the converted one.
    addPointer(MCCA_Dispatcher, static_cast<ActionDispatcherRoot*>(dispatcher));
    ActionRoot<MUI::Cycle> created = create(InstanceDataSize, Gate);
    notifyMethod(created, MUIA_Cycle_Active, everyTime(), created, MCCM_OnActiveCycle);
    return created;
}

}  // namespace Components::MCC
