#pragma once

#include "Core/EventArguments/RepositoryEventArgument.hpp"

class RepositoryEventHandler {
public:
    virtual void onRepositoryEvent(int eventId, const RepositoryEventArgument& argument) = 0;

protected:
    // Never deleted through the interface: components inherit it. Leaves the
    // bus, so that a handler that goes before the bus is never called again.
    ~RepositoryEventHandler();
};
