#pragma once

#include "Core/EventArguments/StringEventArgument.hpp"

class StringEventHandler {
public:
    virtual void onStringEvent(int eventId, const StringEventArgument& argument) = 0;

protected:
    // Never deleted through the interface: components inherit it. Leaves the
    // bus, so that a handler that goes before the bus is never called again.
    ~StringEventHandler();
};
