/*
 * Connects a MUI window to a C++ owner: object() stores the owner's pointer, creates the window
 * and has it send itself MCCM_OnWindowOpen, which the dispatcher turns into OnWindowOpen(). Other
 * methods go to dispatchShared.
 */
#include "Components/MCC/ActionWindowBuilder.hpp"

#include "Components/MCC/DispatchAction.hpp"
#include "Components/MCC/InstanceData.hpp"
#include "Components/MCC/Notifications.hpp"
#include "MUI/MCC/Identifiers.hpp"

namespace Components::MCC {

namespace {

constexpr const char* Signature = "IPTR Components::MCC::ActionWindowClass::dispatcher(IClass*, Object*, Msg)";

IPTR dispatcher(struct IClass* cl, Object* obj, Msg msg)
{
    if (msg->MethodID == MCCM_OnWindowOpen) {
        return callDispatcher<ActionWindowDispatcher>(Signature, cl, obj, [](auto& d) { return d.OnWindowOpen(); });
    }
    return dispatchShared(Signature, cl, obj, msg);
}

// The class's entry as the toolkit calls it.
const void* const Gate = reinterpret_cast<const void*>(&dispatcher);

}  // namespace

ActionWindowBuilder::ActionWindowBuilder() : WindowBuilderTemplate(MUI::Window::className, "ActionWindow") {}

ActionRoot<MUI::Window> ActionWindowBuilder::object(ActionWindowDispatcher* dispatcher)
{
    addPointer(MCCA_Dispatcher, static_cast<ActionDispatcherRoot*>(dispatcher));
    // Qualified because this class's own object() hides the inherited one.
    ActionRoot<MUI::Window> created = WindowBuilderTemplate::object(InstanceDataSize, Gate);
    // Fires on the change to true alone, so closing the window does not call the owner.
    notifyMethod(created, MUIA_Window_Open, becomesTrue(), created, MCCM_OnWindowOpen);
    return created;
}

}  // namespace Components::MCC
