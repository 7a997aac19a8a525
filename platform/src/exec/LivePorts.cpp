#include "exec/LivePorts.h"

#include <deque>
#include <set>

#include <proto/exec.h>
#include "exec/Failures.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define STANDIN_POISON(p, n) ASAN_POISON_MEMORY_REGION(p, n)
#define STANDIN_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION(p, n)
#else
#define STANDIN_POISON(p, n) ((void)(p), (void)(n))
#define STANDIN_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

// Every set here is guarded by the Forbid lock: a caller that holds Forbid
// from AOS_IsLivePort to its last read of the port reads a live port.
namespace {

// Deleted portRegistry kept allocated so that their addresses are not reused while
// a late PutMsg may still name them.
constexpr size_t quarantineSize = 1024;

struct PortRegistry {
    std::set<const MsgPort*> live;
    std::deque<MsgPort*> retired;
    std::set<const MsgPort*> retiredSet;
};

PortRegistry& portRegistry() {
    static PortRegistry* r = new PortRegistry;  // never destroyed: threads may outlive exit
    return *r;
}

}  // namespace

namespace standin::exec {

void registerPort(struct MsgPort* port) {
    Forbid();
    portRegistry().live.insert(port);
    Permit();
}

void retirePort(struct MsgPort* port) {
    MsgPort* released = nullptr;
    // Freed for the memory accounting now, for real when it leaves quarantine.
    if (!standin::detail::untrackVec(port)) {
        Forbid();
        portRegistry().live.erase(port);
        Permit();
        FreeVec(port);  // not a block of ours: FreeVec reports it
        return;
    }
    Forbid();
    PortRegistry& r = portRegistry();
    r.live.erase(port);
    r.retired.push_back(port);
    r.retiredSet.insert(port);
    if (r.retired.size() > quarantineSize) {
        released = r.retired.front();
        r.retired.pop_front();
        r.retiredSet.erase(released);
    }
    STANDIN_POISON(port, sizeof(MsgPort));
    Permit();
    if (released) {
        STANDIN_UNPOISON(released, sizeof(MsgPort));
        standin::detail::releaseUntracked(released);
    }
}

bool isRetiredPort(const struct MsgPort* port) {
    Forbid();
    bool retired = portRegistry().retiredSet.count(port) != 0;
    Permit();
    return retired;
}

}  // namespace standin::exec

BOOL AOS_IsLivePort(struct MsgPort* port) {
    if (!port) return FALSE;
    Forbid();
    bool live = portRegistry().live.count(port) != 0 || standin::exec::isProcessPort(port);
    Permit();
    return live ? TRUE : FALSE;
}
