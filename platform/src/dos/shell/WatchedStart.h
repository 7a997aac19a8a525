#ifndef STANDIN_DOS_SHELL_WATCHEDSTART_H
#define STANDIN_DOS_SHELL_WATCHEDSTART_H

// Host programs that take a request of the user's on (xdg-open, a viewer, a
// terminal, an editor) are started detached but watched for a moment: one
// that ends with a failure within it is reported, with the last line it
// wrote on its error stream; one that ends well, or still runs, has started
// (a thread of its own reaps it later).

#include <chrono>
#include <string>

#include "dos/shell/HostProcess.h"

namespace standin::shell {

// xdg-open hands the request on and ends: it is watched until it does, up to
// two seconds, which a failing xdg-open needs at most on a quiet machine;
// the caller waits that long at worst for a handler xdg-open keeps in the
// foreground (which is left running).
constexpr std::chrono::milliseconds OpenerWatch{2000};
// A terminal or an editor runs on: watched only for a start that fails.
constexpr std::chrono::milliseconds ProgramWatch{500};

// "" when the program started; else why not, without line end:
// "xdg-open ended with return code 3 (xdg-open: no method available ...)",
// "NAME ended by signal 9 (Killed)" or the reason it could not start.
// The request's error stream is the program's own (it must be -1).
std::string startWatched(SpawnRequest request, std::chrono::milliseconds watch);

}  // namespace standin::shell

#endif
