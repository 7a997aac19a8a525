#ifndef QUILLMERE_SHELL_SHELLSERVICECONSOLESET_HPP
#define QUILLMERE_SHELL_SHELLSERVICECONSOLESET_HPP

// The consoles that hold the service's main port, kept as a set: a console
// joins when it gets its page or takes the port over from another console,
// and leaves when it gives the port up. Counting messages instead would let
// two consoles bring the count to 0 while one still holds the port.
// ShellService::consoleCount is the number of holders.

#include <exec/types.h>

struct ShellService;
struct ConsoleUnit;

// An empty set.
void ShellService_InitConsoles(struct ShellService* service);
// The console joins the set (once, however often it is added). When no
// entry can be allocated it is still counted, without an entry.
void ShellService_AddConsole(struct ShellService* service, struct ConsoleUnit* console);
// The console leaves the set; a console without an entry takes one of the
// holders counted without one, when there are any.
void ShellService_RemoveConsole(struct ShellService* service, struct ConsoleUnit* console);
BOOL ShellService_HasConsole(const struct ShellService* service, const struct ConsoleUnit* console);

#endif
