#pragma once

#include <exec/types.h>
#include <libraries/mui.h>

#include "AOS/ValueObject.hpp"
#include "MUI/Notifier.hpp"
#include "MUI/Notify.hpp"

namespace Components::MCC {

// Triggers of the custom classes' notifications.
inline AOS::ValueObject everyTime()
{
    return AOS::ValueObject(static_cast<LONG>(MUIV_EveryTime));
}
inline AOS::ValueObject becomesFalse()
{
    return AOS::ValueObject(static_cast<ULONG>(FALSE));
}
inline AOS::ValueObject becomesTrue()
{
    return AOS::ValueObject(static_cast<ULONG>(TRUE));
}

// When the source's attribute takes the trigger value, the target receives
// the custom method alone.
inline void notifyMethod(const MUI::Notify& source, ULONG attribute, const AOS::ValueObject& trigger,
                         const MUI::Notify& target, ULONG method)
{
    MUI::Notifier(source, attribute, trigger).to(target).CallMethod(method);
}

}  // namespace Components::MCC
