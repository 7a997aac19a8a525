#pragma once

#include "Core/EventArguments/CommitsStatsEventArgument.hpp"

class CommitsStatsEventHandler {
public:
    virtual void onCommitsStatsEvent(int eventId, const CommitsStatsEventArgument& argument) = 0;

protected:
    // Never deleted through the interface: components inherit it. Leaves the
    // bus, so that a handler that goes before the bus is never called again.
    ~CommitsStatsEventHandler();
};
