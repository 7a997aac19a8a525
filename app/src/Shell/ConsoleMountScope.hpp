#pragma once

#include <functional>

#include <exec/ports.h>
#include <exec/types.h>

// The shell service as the mount scope drives it: the real service, or a
// test's stand-in for it.
struct ConsoleServiceCalls {
    std::function<MsgPort*()> create;
    std::function<LONG(MsgPort*)> destroy;
    std::function<ULONG(MsgPort*, ULONG)> handleSignals;
    std::function<void(MsgPort*)> setClosing;

    // The program's shell service (ShellService.hpp).
    static ConsoleServiceCalls shellService();
};

// The console handler's device and the shell service for the length of the
// run. The device is mounted from "skelda/SKELDA" (relative to the current
// directory) only when it is missing, and dismounted at the end only when
// this scope mounted it. At its end the scope stops the service from making
// pages and drains it, for a bounded time, until the last console has let
// go; a service that is still in use then stays allocated, and whatever
// still waits on it dies with the process.
class ConsoleMountScope {
public:
    ConsoleMountScope();
    explicit ConsoleMountScope(ConsoleServiceCalls service);
    ~ConsoleMountScope();
    ConsoleMountScope(const ConsoleMountScope&) = delete;
    ConsoleMountScope& operator=(const ConsoleMountScope&) = delete;

    // Whether the scope mounted the device (and dismounts it at its end).
    bool mounted = false;
    // The shell service's main port, its handle; null without a service.
    MsgPort* servicePort = nullptr;

private:
    void mount();
    void dismount();
    // Closes the service and destroys it once no console is counted.
    void endService();

    ConsoleServiceCalls service_;
};
