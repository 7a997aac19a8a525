#pragma once

#include "Core/EventArguments/GitLogFileEventArgument.hpp"

class LogFileEventHandler {
public:
    virtual void onLogFileEvent(int eventId, const GitLogFileEventArgument& argument) = 0;

protected:
    // Never deleted through the interface: components inherit it.
    ~LogFileEventHandler() = default;
};
