/*
 * Calls a hook's functions, giving 0 where the hook or function is null; an exception leaving
 * h_Entry is recorded, then thrown on to the caller.
 */
#include <utility/hooks.h>

#include "mui/Toolkit.h"

IPTR CallHookPkt(struct Hook *hook, APTR object, APTR message)
{
    if (!hook || !hook->h_Entry) {
        return 0;
    }
    try {
        return hook->h_Entry(hook, object, message);
    } catch (...) {
        sim::detail::recordCurrentException();
        throw;
    }
}

IPTR HookEntry(struct Hook *hook, APTR object, APTR message)
{
    if (!hook || !hook->h_SubEntry) {
        return 0;
    }
    return hook->h_SubEntry(hook, object, message);
}
