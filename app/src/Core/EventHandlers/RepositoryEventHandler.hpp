#pragma once

#include "Core/EventArguments/RepositoryEventArgument.hpp"

class RepositoryEventHandler {
public:
    virtual void onRepositoryEvent(int eventId, const RepositoryEventArgument& argument) = 0;

protected:
    // Never deleted through the interface: components inherit it.
    ~RepositoryEventHandler() = default;
};
