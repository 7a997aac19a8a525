#pragma once

#include <exec/types.h>
#include <intuition/classusr.h>

#include "AOS/ValueObject.hpp"
#include "MUI/Notify/ApplicationNotifyDestination.hpp"
#include "MUI/Notify/AreaNotifyDestination.hpp"
#include "MUI/Notify/CycleNotifyDestination.hpp"
#include "MUI/Notify/FamilyNotifyDestination.hpp"
#include "MUI/Notify/GadgetNotifyDestination.hpp"
#include "MUI/Notify/GroupNotifyDestination.hpp"
#include "MUI/Notify/ListNotifyDestination.hpp"
#include "MUI/Notify/MenuitemNotifyDestination.hpp"
#include "MUI/Notify/NotifyDestination.hpp"
#include "MUI/Notify/PendisplayNotifyDestination.hpp"
#include "MUI/Notify/PropNotifyDestination.hpp"
#include "MUI/Notify/RegisterNotifyDestination.hpp"
#include "MUI/Notify/StringNotifyDestination.hpp"
#include "MUI/Notify/WindowNotifyDestination.hpp"

namespace MUI {

class Notify;
class Application;
class Area;
class Cycle;
class Family;
class Gadget;
class Group;
class List;
class Menuitem;
class Pendisplay;
class Prop;
class Register;
class String;
class Window;

// "When the source's attribute takes the trigger value": to() picks the
// target and gives the destination of its class, whose actions install the
// rules. A trigger of any value is MUIV_EveryTime given as a LONG value.
class Notifier {
public:
    Notifier(const Notify& source, ULONG attribute, const AOS::ValueObject& trigger);

    NotifyDestination to(const Notify& target) const;
    AreaNotifyDestination to(const Area& target) const;
    FamilyNotifyDestination to(const Family& target) const;
    GroupNotifyDestination to(const Group& target) const;
    StringNotifyDestination to(const String& target) const;
    GadgetNotifyDestination to(const Gadget& target) const;
    PropNotifyDestination to(const Prop& target) const;
    RegisterNotifyDestination to(const Register& target) const;
    // Defined beside the wrappers of these classes.
    ApplicationNotifyDestination to(const Application& target) const;
    CycleNotifyDestination to(const Cycle& target) const;
    ListNotifyDestination to(const List& target) const;
    MenuitemNotifyDestination to(const Menuitem& target) const;
    PendisplayNotifyDestination to(const Pendisplay& target) const;
    WindowNotifyDestination to(const Window& target) const;

    Object* getSource() const { return source; }
    ULONG getAttribute() const { return attribute; }
    const AOS::ValueObject& getTrigger() const { return trigger; }

private:
    Object* source;
    ULONG attribute;
    AOS::ValueObject trigger;
};

}  // namespace MUI
