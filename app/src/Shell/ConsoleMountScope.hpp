#pragma once

#include <exec/ports.h>
#include <exec/types.h>

// The console handler's device and the shell service for the length of the
// run. The shell tab is not built yet: nothing is mounted and no service
// exists, so the run starts no shell and waits for no service port.
class ConsoleMountScope {
public:
    ConsoleMountScope() = default;
    ~ConsoleMountScope() = default;
    ConsoleMountScope(const ConsoleMountScope&) = delete;
    ConsoleMountScope& operator=(const ConsoleMountScope&) = delete;

    // Whether the scope mounted the device (and dismounts it at its end).
    bool mounted = false;
    // The shell service's main port, its handle; null without a service.
    MsgPort* servicePort = nullptr;
};

// Handles what the service's ports hold; the signals of those ports. Only
// called while a service exists.
ULONG ShellService_HandleSignals(MsgPort* servicePort, ULONG receivedSignals);
