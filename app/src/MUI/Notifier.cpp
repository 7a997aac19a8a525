/*
 * Holds the first half of a notification rule, the source, attribute and trigger, and joins it to
 * a target through to(). The target's static type picks the overload and so the actions on offer:
 * a Menuitem held as a Family& gives a FamilyNotifyDestination, which has no setChecked.
 */
#include "MUI/Notifier.hpp"

#include "MUI/Area.hpp"
#include "MUI/Family.hpp"
#include "MUI/Gadget.hpp"
#include "MUI/Group.hpp"
#include "MUI/Notify.hpp"
#include "MUI/Prop.hpp"
#include "MUI/Register.hpp"
#include "MUI/String.hpp"

namespace MUI {

// Only the source's object pointer is kept, so the wrapper may go but the MUI object must still
// exist when the rule is installed.
Notifier::Notifier(const Notify& source, ULONG attribute, const AOS::ValueObject& trigger)
    : source(source.object()), attribute(attribute), trigger(trigger)
{
}

NotifyDestination Notifier::to(const Notify& target) const
{
    return {*this, target.object()};
}

AreaNotifyDestination Notifier::to(const Area& target) const
{
    return {*this, target.object()};
}

FamilyNotifyDestination Notifier::to(const Family& target) const
{
    return {*this, target.object()};
}

GroupNotifyDestination Notifier::to(const Group& target) const
{
    return {*this, target.object()};
}

StringNotifyDestination Notifier::to(const String& target) const
{
    return {*this, target.object()};
}

GadgetNotifyDestination Notifier::to(const Gadget& target) const
{
    return {*this, target.object()};
}

PropNotifyDestination Notifier::to(const Prop& target) const
{
    return {*this, target.object()};
}

RegisterNotifyDestination Notifier::to(const Register& target) const
{
    return {*this, target.object()};
}

}  // namespace MUI
