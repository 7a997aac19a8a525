/*
 * Creates area objects whose actions end up in a C++ owner. object() passes the owner's address as
 * a tag, creates the object and makes it notify itself, so a release comes back through
 * dispatcher() as MCCM_OnClick and goes on to dispatchShared().
 */
#include "Components/MCC/ActionAreaBuilder.hpp"

#include "Components/MCC/DispatchAction.hpp"
#include "Components/MCC/InstanceData.hpp"
#include "Components/MCC/Notifications.hpp"
#include "MUI/MCC/Identifiers.hpp"

namespace Components::MCC {

namespace {

constexpr const char* Signature = "IPTR Components::MCC::ActionAreaClass::dispatcher(IClass*, Object*, Msg)";

IPTR dispatcher(struct IClass* cl, Object* obj, Msg msg)
{
    return dispatchShared(Signature, cl, obj, msg);
}

// The class's entry as the toolkit calls it.
const void* const Gate = reinterpret_cast<const void*>(&dispatcher);

}  // namespace

ActionAreaBuilder::ActionAreaBuilder() : AreaBuilderTemplate(MUI::Area::className, "ActionArea") {}

ActionRoot<MUI::Area> ActionAreaBuilder::object(OnClickDispatcher* dispatcher)
{
    // The tag carries a bare address, so the pointer is first converted to the base class that all
    // these builders store.
    addPointer(MCCA_Dispatcher, static_cast<ActionDispatcherRoot*>(dispatcher));
    ActionRoot<MUI::Area> created = create(InstanceDataSize, Gate);
    notifyMethod(created, MUIA_Pressed, becomesFalse(), created, MCCM_OnClick);
    return created;
}

}  // namespace Components::MCC
