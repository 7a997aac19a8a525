/*
 * Turns each chained action into one MUIM_Notify sent to the source object. The constructor takes
 * source, attribute and trigger from the Notifier and pairs them with the target. Each action
 * packs a method id and its arguments as words, and install() puts the rule's header in front and
 * sends the message at once.
 */
#include "MUI/Notify/NotifyDestination.hpp"

#include <vector>

#include <clib/alib_protos.h>

#include "MUI/Notifier.hpp"

namespace MUI {

NotifyDestination::NotifyDestination(const Notifier& notifier, Object* target)
    : source(notifier.getSource()),
      sourceAttribute(notifier.getAttribute()),
      trigger(notifier.getTrigger()),
      target(target)
{
}

void NotifyDestination::install(std::initializer_list<IPTR> words) const
{
    // The trigger's word is read first: a value of no kind throws before
    // anything is sent.
    const IPTR triggerWord = trigger.value();
    // The count includes the method id: setAttribute() passes three words, so the whole message is
    // 5 + 3 = 8 words long.
    std::vector<IPTR> message = {MUIM_Notify, sourceAttribute, triggerWord, reinterpret_cast<IPTR>(target),
                                 static_cast<IPTR>(words.size())};
    message.insert(message.end(), words);
    DoMethodA(source, reinterpret_cast<Msg>(message.data()));
}

void NotifyDestination::setAttribute(ULONG attribute, IPTR value, bool notify) const
{
    install({notify ? MUIM_Set : MUIM_NoNotifySet, attribute, value});
}

NotifyDestination& NotifyDestination::CallMethod(ULONG methodId)
{
    install({methodId});
    return *this;
}

NotifyDestination& NotifyDestination::WriteLong(ULONG value, LONG* address)
{
    // The rule holds this address and writes to it whenever it fires, so the LONG must live as
    // long as the rule.
    install({MUIM_WriteLong, value, reinterpret_cast<IPTR>(address)});
    return *this;
}

NotifyDestination& NotifyDestination::WriteLong(LONG* address)
{
    // MUIV_TriggerValue is a placeholder that MUI replaces when the rule fires, not when it is
    // installed.
    install({MUIM_WriteLong, MUIV_TriggerValue, reinterpret_cast<IPTR>(address)});
    return *this;
}

NotifyDestination& NotifyDestination::WriteString(const char* text, char* address)
{
    install({MUIM_WriteString, reinterpret_cast<IPTR>(text), reinterpret_cast<IPTR>(address)});
    return *this;
}

NotifyDestination& NotifyDestination::WriteString(char* address)
{
    install({MUIM_WriteString, MUIV_TriggerValue, reinterpret_cast<IPTR>(address)});
    return *this;
}

}  // namespace MUI
