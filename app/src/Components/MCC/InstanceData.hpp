#pragma once

#include <intuition/classes.h>
#include <libraries/mui.h>

#include "Components/MCC/ActionDispatcherRoot.hpp"

namespace Components::MCC {

// The instance data of every custom object of the program: the component
// that receives its actions (null: none) and the timer's input-handler node,
// whose ihn_Object is null when the object has no timer.
struct InstanceData {
    ActionDispatcherRoot* dispatcher;
    struct MUI_InputHandlerNode timer;
};

// The size every custom class registers.
constexpr ULONG InstanceDataSize = sizeof(InstanceData);

inline InstanceData* instanceData(struct IClass* cl, Object* obj)
{
    return static_cast<InstanceData*>(INST_DATA(cl, obj));
}

}  // namespace Components::MCC
