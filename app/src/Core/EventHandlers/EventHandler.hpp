#pragma once

// Receives every publication of the ids it is subscribed to, whatever the
// argument's kind.
class EventHandler {
public:
    virtual void onEvent(int eventId) = 0;

protected:
    // Never deleted through the interface: components inherit it. Leaves the
    // bus, so that a handler that goes before the bus is never called again.
    ~EventHandler();
};
