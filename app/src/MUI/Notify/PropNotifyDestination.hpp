/*
 * Installs rules that change a proportional gadget when the source's attribute triggers. Each
 * attribute has two overloads: one sets a value fixed at installation, the other forwards the
 * value that fired the rule. The setters return the derived type and so chain with each other,
 * whereas the actions inherited from NotifyDestination return the base type and belong at the end
 * of a chain.
 */
#pragma once

#include "MUI/Notify/GadgetNotifyDestination.hpp"

namespace MUI {

// A proportional gadget as a notification target. Setters take the value and a notify flag: with
// notify the rule sends MUIM_Set, without it MUIM_NoNotifySet.
class PropNotifyDestination : public GadgetNotifyDestination {
public:
    using GadgetNotifyDestination::GadgetNotifyDestination;

    PropNotifyDestination& setDeltaFactor(ULONG value, bool notify)
    {
        setAttribute(MUIA_Prop_DeltaFactor, value, notify);
        return *this;
    }
    PropNotifyDestination& setDeltaFactor(bool notify)
    {
        setToTrigger(MUIA_Prop_DeltaFactor, notify);
        return *this;
    }
    PropNotifyDestination& setEntries(ULONG value, bool notify)
    {
        setAttribute(MUIA_Prop_Entries, value, notify);
        return *this;
    }
    PropNotifyDestination& setEntries(bool notify)
    {
        setToTrigger(MUIA_Prop_Entries, notify);
        return *this;
    }
    PropNotifyDestination& setFirst(ULONG value, bool notify)
    {
        setAttribute(MUIA_Prop_First, value, notify);
        return *this;
    }
    // A single argument is the notify flag, not a position: setFirst(5) converts 5 to true and
    // forwards the trigger value.
    PropNotifyDestination& setFirst(bool notify)
    {
        setToTrigger(MUIA_Prop_First, notify);
        return *this;
    }
    PropNotifyDestination& setVisible(ULONG value, bool notify)
    {
        setAttribute(MUIA_Prop_Visible, value, notify);
        return *this;
    }
    PropNotifyDestination& setVisible(bool notify)
    {
        setToTrigger(MUIA_Prop_Visible, notify);
        return *this;
    }
};

}  // namespace MUI
