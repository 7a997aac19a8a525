#ifndef STANDIN_DOS_HANDLER_PACKETHANDLE_H
#define STANDIN_DOS_HANDLER_PACKETHANDLE_H

// Internal API of the stand-in's dos: opening a handler's device and the
// handles it gives.
//
// openThroughHandler opens NAME on a mounted device: with dn_Task 0 it
// starts a handler process and sends it the start-up packet, then the open
// packet to the port the start-up answer gives; with a dn_Task it sends the
// open there. openConsole sends "*" and "CONSOLE:..." to the caller's
// pr_ConsoleTask as an ordinary open. Both return 0 with IoErr set on
// failure. Every call on the handle is a packet to its fh_Type (which the
// handler may change while it answers the open) with fh_Args as Arg1.

#include <string>
#include <dos/dos.h>

namespace standin::dos {

BPTR openThroughHandler(const std::string& name, const std::string& device, LONG mode);
BPTR openConsole(const std::string& name, LONG mode);
bool isConsoleName(const std::string& name);

}  // namespace standin::dos

#endif
