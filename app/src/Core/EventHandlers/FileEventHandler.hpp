#pragma once

#include "Core/EventArguments/GitFileEventArgument.hpp"

class FileEventHandler {
public:
    virtual void onFileEvent(int eventId, const GitFileEventArgument& argument) = 0;

protected:
    // Never deleted through the interface: components inherit it. Leaves the
    // bus, so that a handler that goes before the bus is never called again.
    ~FileEventHandler();
};
