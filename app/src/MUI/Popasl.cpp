/*
 * Writes the hook pointers of a requester pop-up; each hook must stay valid while the object can
 * call it.
 */
#include "MUI/Popasl.hpp"

namespace MUI {

Popasl& Popasl::setStartHook(Hook* hook)
{
    set(MUIA_Popasl_StartHook, hook);
    return *this;
}

Popasl& Popasl::setStopHook(Hook* hook)
{
    set(MUIA_Popasl_StopHook, hook);
    return *this;
}

}  // namespace MUI
