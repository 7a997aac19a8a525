/*
 * Connects a MUI string gadget to a C++ owner: object() stores the owner's pointer in the new
 * object, then has the object notify itself, and the dispatcher turns MCCM_OnString into a call of
 * OnString(). Other methods go to dispatchShared.
 */
#include "Components/MCC/ActionStringBuilder.hpp"

#include "Components/MCC/DispatchAction.hpp"
#include "Components/MCC/InstanceData.hpp"
#include "Components/MCC/Notifications.hpp"
#include "MUI/MCC/Identifiers.hpp"

namespace Components::MCC {

namespace {

constexpr const char* Signature = "IPTR Components::MCC::ActionStringClass::dispatcher(IClass*, Object*, Msg)";

IPTR dispatcher(struct IClass* cl, Object* obj, Msg msg)
{
    if (msg->MethodID == MCCM_OnString) {
        return callDispatcher<ActionStringDispatcher>(Signature, cl, obj, [](auto& d) { return d.OnString(); });
    }
    return dispatchShared(Signature, cl, obj, msg);
}

// The class's entry as the toolkit calls it.
const void* const Gate = reinterpret_cast<const void*>(&dispatcher);

}  // namespace

ActionStringBuilder::ActionStringBuilder() : StringBuilderTemplate(MUI::String::className, "ActionString") {}

ActionRoot<MUI::String> ActionStringBuilder::object(ActionStringDispatcher* dispatcher)
{
    // Converted while the type is still known: the virtual base may lie at another address than
    // the dispatcher itself.
    addPointer(MCCA_Dispatcher, static_cast<ActionDispatcherRoot*>(dispatcher));
    ActionRoot<MUI::String> created = create(InstanceDataSize, Gate);
    // The object is both source and target, so it must exist first.
    notifyMethod(created, MUIA_Pressed, becomesFalse(), created, MCCM_OnClick);
    notifyMethod(created, MUIA_String_Contents, everyTime(), created, MCCM_OnString);
    return created;
}

}  // namespace Components::MCC
