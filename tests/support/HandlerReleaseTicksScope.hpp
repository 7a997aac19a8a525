#pragma once

#include <proto/dos.h>
#include <standin/dos.h>

// How long a console handler keeps its shared state after its last process
// (standin::setHandlerReleaseTicks) while the scope lives; the value from
// before comes back at its end, so a whole run's later tests find the
// handler as a process of their own would.
class HandlerReleaseTicksScope {
public:
    explicit HandlerReleaseTicksScope(long ticks) : before_(AOS_HandlerReleaseTicks())
    {
        standin::setHandlerReleaseTicks(ticks);
    }
    ~HandlerReleaseTicksScope() { standin::setHandlerReleaseTicks(before_); }
    HandlerReleaseTicksScope(const HandlerReleaseTicksScope&) = delete;
    HandlerReleaseTicksScope& operator=(const HandlerReleaseTicksScope&) = delete;

private:
    long before_;
};
