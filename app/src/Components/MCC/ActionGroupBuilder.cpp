/*
 * Creates group objects that pass a release, and timer ticks if asked for, to a C++ owner. Tags
 * are collected first and take effect when object() creates the group and sets up its
 * notification.
 */
#include "Components/MCC/ActionGroupBuilder.hpp"

#include "Components/MCC/DispatchAction.hpp"
#include "Components/MCC/InstanceData.hpp"
#include "Components/MCC/Notifications.hpp"
#include "MUI/MCC/Identifiers.hpp"

namespace Components::MCC {

namespace {

constexpr const char* Signature = "IPTR Components::MCC::ActionGroupClass::dispatcher(IClass*, Object*, Msg)";

IPTR dispatcher(struct IClass* cl, Object* obj, Msg msg)
{
    return dispatchShared(Signature, cl, obj, msg);
}

// The class's entry as the toolkit calls it.
const void* const Gate = reinterpret_cast<const void*>(&dispatcher);

}  // namespace

ActionGroupBuilder::ActionGroupBuilder() : GroupBuilderTemplate(MUI::Group::className, "ActionGroup") {}

ActionRoot<MUI::Group> ActionGroupBuilder::object(OnClickDispatcher* dispatcher)
{
    addPointer(MCCA_Dispatcher, static_cast<ActionDispatcherRoot*>(dispatcher));
    ActionRoot<MUI::Group> created = create(InstanceDataSize, Gate);
    notifyMethod(created, MUIA_Pressed, becomesFalse(), created, MCCM_OnClick);
    return created;
}

// Call it before object(), which creates the group from the tags added so far. For 0 no tag is
// added at all. A UWORD ends at 65535, so the longest interval is a little over 65 seconds.
ActionGroupBuilder& ActionGroupBuilder::tagTimerInterval(const UWORD& interval)
{
    if (interval != 0) {
        addULONG(MCCA_TimerInterval, interval);
    }
    return *this;
}

}  // namespace Components::MCC
