#ifndef QUILLMERE_SHELL_SHELLSERVICE_HPP
#define QUILLMERE_SHELL_SHELLSERVICE_HPP

// The shell service's context: the port the console handlers send link
// messages to, the timer the shell pages time their waits for a character
// with, and the page class. Waits recycle their timer requests through a
// free list; records are deleted only when the service ends.

#include <devices/timer.h>
#include <exec/lists.h>
#include <exec/ports.h>

#include "ConsoleLink.hpp"

struct MUI_CustomClass;

struct ShellService {
    struct MsgPort* mainPort;             // link messages of every console; its node name points back here
    struct MsgPort* timerPort;            // reply port of every timer request
    struct timerequest* timerRequest;     // open on timer.device unit 1; new requests copy device and unit
    struct MinList freeTimerRequests;     // WaitCharRequest records not in use, linked through their message node
    LONG consoleCount;
    struct MUI_CustomClass* pageClass;    // made with this context as its user data
};

// A WaitCharRequest ready for the caller to fill (command, time and the
// rest): a recycled one, or a new one on the timer port; 0 when none could
// be made.
struct WaitCharRequest* ShellService_GetTimerRequest(struct ShellService* service);
// Puts a record whose wait was answered, aborted or timed out back on the
// free list.
void ShellService_PutTimerRequest(struct WaitCharRequest* request, struct ShellService* service);

#endif
