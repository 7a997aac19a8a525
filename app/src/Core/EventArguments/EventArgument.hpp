#pragma once

// Base of every event payload; a bare EventArgument is the plain event.
// type() tells the bus which handler kind, besides the plain handlers,
// receives the event.
class EventArgument {
public:
    EventArgument() = default;
    EventArgument(const EventArgument&) = default;
    EventArgument& operator=(const EventArgument&) = default;
    virtual ~EventArgument() = default;

    virtual int type() const { return 0; }
};
