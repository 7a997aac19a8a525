#pragma once

#include <intuition/classusr.h>
#include <utility/hooks.h>

namespace Components {

// The one hook record of a window's static hook function (a notification's
// MUIM_CallHook target): the common gate as entry, the function behind it,
// which gets the notification's words as its parameter array.
template <void (*Function)(Hook*, Object*, void**)>
Hook& staticHook()
{
    static Hook hook{{nullptr, nullptr},
                     HookEntry,
                     [](Hook* called, APTR object, APTR message) -> IPTR {
                         Function(called, static_cast<Object*>(object), static_cast<void**>(message));
                         return 0;
                     },
                     nullptr};
    return hook;
}

}  // namespace Components
