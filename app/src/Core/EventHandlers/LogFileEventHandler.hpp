#pragma once

#include "Core/EventArguments/GitLogFileEventArgument.hpp"

class LogFileEventHandler {
public:
    virtual void onLogFileEvent(int eventId, const GitLogFileEventArgument& argument) = 0;

protected:
    // Never deleted through the interface: components inherit it. Leaves the
    // bus, so that a handler that goes before the bus is never called again.
    ~LogFileEventHandler();
};
