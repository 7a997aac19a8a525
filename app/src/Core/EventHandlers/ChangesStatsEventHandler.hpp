#pragma once

#include "Core/EventArguments/ChangesStatsEventArgument.hpp"

class ChangesStatsEventHandler {
public:
    virtual void onChangesStatsEvent(int eventId, const ChangesStatsEventArgument& argument) = 0;

protected:
    // Never deleted through the interface: components inherit it. Leaves the
    // bus, so that a handler that goes before the bus is never called again.
    ~ChangesStatsEventHandler();
};
