#include <proto/exec.h>

// The system's list of public semaphores, guarded by the Forbid lock as the
// platform's is: a caller that finds a semaphore under Forbid may use it
// until Permit.
namespace {
List& publicSemaphores() {
    static List* list = [] {
        auto* l = new List;
        NewList(l);
        return l;
    }();
    return *list;
}
}  // namespace

void AddSemaphore(struct SignalSemaphore* semaphore) {
    if (!semaphore) return;
    InitSemaphore(semaphore);  // keeps ln_Name and ln_Pri
    Forbid();
    Enqueue(&publicSemaphores(), &semaphore->ss_Link);
    Permit();
}

void RemSemaphore(struct SignalSemaphore* semaphore) {
    if (!semaphore) return;
    Forbid();
    for (Node* n = publicSemaphores().lh_Head; n->ln_Succ; n = n->ln_Succ)
        if (n == &semaphore->ss_Link) {
            Remove(n);
            break;
        }
    Permit();
}

struct SignalSemaphore* FindSemaphore(CONST_STRPTR name) {
    if (!name) return nullptr;
    Forbid();
    Node* node = FindName(&publicSemaphores(), name);
    Permit();
    return reinterpret_cast<SignalSemaphore*>(node);
}
