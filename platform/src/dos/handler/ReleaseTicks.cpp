#include <atomic>

#include <proto/dos.h>
#include <standin/dos.h>

// A handler setting: how long the last console of a device keeps the
// handler's shared state before freeing it. A test sets 0 so that it does
// not wait 5 s for every last close.
namespace {
std::atomic<LONG> releaseTicks{250};
}

LONG AOS_HandlerReleaseTicks(void) { return releaseTicks.load(); }

namespace standin {
void setHandlerReleaseTicks(long ticks) { releaseTicks = static_cast<LONG>(ticks); }
}  // namespace standin
