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
    LONG consoleCount;                    // consoles that hold the main port: the set's members and uncounted
    struct MUI_CustomClass* pageClass;    // made with this context as its user data
    struct MinList consoles;              // the set of consoles that hold the main port, one entry each
    LONG uncountedConsoles;               // holders whose set entry could not be allocated
    WORD closing;                         // set: an opening console gets no page
};

// A WaitCharRequest ready for the caller to fill (command, time and the
// rest): a recycled one, or a new one on the timer port; 0 when none could
// be made.
struct WaitCharRequest* ShellService_GetTimerRequest(struct ShellService* service);
// Puts a record whose wait was answered, aborted or timed out back on the
// free list.
void ShellService_PutTimerRequest(struct WaitCharRequest* request, struct ShellService* service);

// Makes the service: its ports, its timer and the page class. Returns the
// main port, the service's handle, or 0 (with nothing left allocated).
struct MsgPort* ShellService_Create(void);
// Ends the service and frees all it holds. Returns 1, or 0 (and ends
// nothing) while a console still holds the main port. Messages still
// waiting at the port are handled first.
LONG ShellService_Destroy(struct MsgPort* mainPort);
// Handles what the service's ports hold for the given signals; returns the
// signals of those ports, the mask to wait on.
ULONG ShellService_HandleSignals(struct MsgPort* mainPort, ULONG signals);
// From now on the service makes no more pages: an opening console is
// answered 0.
void ShellService_SetClosing(struct MsgPort* mainPort);

#endif
