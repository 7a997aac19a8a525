#ifndef QUILLMERE_HANDLER_HANDLER_HPP
#define QUILLMERE_HANDLER_HANDLER_HPP

// The console handler: one process per open of the device, each serving one
// console. Plain procedural code over the shared records of ConsoleLink.hpp
// and HandlerGlobal.hpp: numeric results, no exceptions.

#include <dos/dos.h>
#include <dos/dosextens.h>
#include <exec/types.h>

#include "ConsoleLink.hpp"
#include "HandlerGlobal.hpp"

struct ExecBase;
struct DosLibrary;

// Kind tags in dp_Arg4 of the start-up and open that one handler process
// sends another for "CONSOLE:NEWPAGE" and "CONSOLE:NEWWINDOW".
constexpr SIPTR FORWARD_NEWPAGE = static_cast<SIPTR>(0x98761234);
constexpr SIPTR FORWARD_NEWWINDOW = static_cast<SIPTR>(0x98751234);

// Shared state (one block per device).
// deviceName is the DOS device node's name as a BSTR.
struct HandlerGlobal* HandlerGlobal_Acquire(struct ExecBase* sysBase, struct DosLibrary* dosBase, BSTR deviceName);
void HandlerGlobal_Release(struct HandlerGlobal* global, struct ExecBase* sysBase);
// The two halves of HandlerGlobal_Acquire when no block is published yet:
// make an unpublished block (0 on failure, nothing left behind), then
// publish it, or take the block another process published meanwhile and
// discard this one (0 when that block is of another build).
struct HandlerGlobal* HandlerGlobal_Create(struct ExecBase* sysBase, struct DosLibrary* dosBase, BSTR deviceName);
struct HandlerGlobal* HandlerGlobal_Publish(struct HandlerGlobal* created);
// The semaphore name of a device ("skelda" + at most 120 of its characters).
void HandlerGlobal_SemaphoreName(CONST_STRPTR deviceName, ULONG length, STRPTR buffer);

// Console records and link senders.
struct ConsoleUnit* ConsoleUnit_Create(struct DeviceNode* deviceNode, struct HandlerGlobal* global);
void ConsoleUnit_Free(struct ConsoleUnit* console);
void ConsoleUnit_AssignId(struct ConsoleUnit* console);

// The message's result, or 0 when nothing could be sent. *sent (when given)
// tells the two apart.
LONG Link_SendSync(ULONG command, IPTR argument, struct ConsoleUnit* console, struct MsgPort* appPort,
                   struct HandlerGlobal* global, BOOL* sent = nullptr);
LONG Link_SendAsync(ULONG command, IPTR argument, struct ConsoleUnit* console, struct MsgPort* appPort,
                    struct HandlerGlobal* global);
LONG Link_Post(ULONG command, IPTR argument, struct MsgPort* appPort, struct HandlerGlobal* global);
LONG Link_Connect(IPTR argument, struct ConsoleUnit* console);

// Serves the console's packets until its last handle is closed.
void Handler_PacketLoop(struct ConsoleUnit* console, struct HandlerGlobal* global);

// The application port named in an open name ("dev:PORT<hex>..."): read
// pointer-wide after the device part, "PORT" compared with case; 0 when
// missing or when the value is no live port.
struct MsgPort* Handler_PortFromName(CONST_STRPTR name);

extern "C" {
void Handler_Main(void);
extern const char Handler_IdString[];
}

#endif
