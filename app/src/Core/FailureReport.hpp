#pragma once

#include <string>

class EventBus;

// One report for every place that stops a failure from going further (the
// event bus around each handler call, the custom-class dispatchers, the
// simple buttons' click hook). Call only inside a catch block: it reads the
// exception being handled.
//
// Two lines go to the standard error stream: where it was caught, then the
// line main would write ("Runtime exception: ...", "Exception: ...",
// "Unknown exception (...)"). The second line also goes to the output log as
// an error line (EventId::LogError), unless the bus is delivering an
// output-log event: a failing output log must not feed itself.

// The line main would write for the exception being handled.
std::string currentFailureText();

// Reports on the program's bus.
void reportFailure(const std::string& where);
// Reports on the given bus.
void reportFailure(const std::string& where, EventBus& bus);
