#pragma once

#include <initializer_list>

#include <libraries/mui.h>
#include <utility/hooks.h>

#include "AOS/ValueObject.hpp"

namespace MUI {

class Notifier;

// The target of a notification rule and the actions every target has. Each
// action installs one MUIM_Notify on the source and returns the destination,
// so several rules for the same source, attribute and trigger chain.
class NotifyDestination {
public:
    NotifyDestination(const Notifier& notifier, Object* target);

    // The method alone (the program's custom methods).
    NotifyDestination& CallMethod(ULONG methodId);
    // MUIM_CallHook with the hook and up to eight words.
    template <typename... W>
        requires(sizeof...(W) <= 8)
    NotifyDestination& CallHook(struct Hook* hook, W... words)
    {
        install({MUIM_CallHook, reinterpret_cast<IPTR>(hook), toIPTR(words)...});
        return *this;
    }
    NotifyDestination& WriteLong(ULONG value, LONG* address);
    // Writes the source's new value.
    NotifyDestination& WriteLong(LONG* address);
    NotifyDestination& WriteString(const char* text, char* address);
    // Writes the source's new value (a text).
    NotifyDestination& WriteString(char* address);

protected:
    // One MUIM_Notify: attribute, trigger word, target, count, words.
    void install(std::initializer_list<IPTR> words) const;
    // MUIM_Set (notify) or MUIM_NoNotifySet of the attribute to the value.
    void setAttribute(ULONG attribute, IPTR value, bool notify) const;
    void setToTrigger(ULONG attribute, bool notify) const { setAttribute(attribute, MUIV_TriggerValue, notify); }

    Object* source;
    ULONG sourceAttribute;
    AOS::ValueObject trigger;
    Object* target;
};

}  // namespace MUI
