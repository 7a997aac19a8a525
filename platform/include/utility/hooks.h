#ifndef UTILITY_HOOKS_H
#define UTILITY_HOOKS_H

// Call-back hooks. h_Entry is what CallHookPkt calls; the program puts the
// stand-in's HookEntry gate there and its own function in h_SubEntry, as it
// does on the platform. Every argument and result is pointer-wide.

#include <exec/types.h>
#include <exec/nodes.h>

struct Hook;
typedef IPTR (*HOOKFUNC)(struct Hook *hook, APTR object, APTR message);

struct Hook {
    struct MinNode h_MinNode;
    HOOKFUNC h_Entry;     // called by CallHookPkt
    HOOKFUNC h_SubEntry;  // called by HookEntry
    APTR h_Data;          // owner's data
};

// Calls hook->h_Entry(hook, object, message); 0 for a NULL hook or entry.
IPTR CallHookPkt(struct Hook *hook, APTR object, APTR message);

// The gate: calls hook->h_SubEntry(hook, object, message).
IPTR HookEntry(struct Hook *hook, APTR object, APTR message);

#endif
