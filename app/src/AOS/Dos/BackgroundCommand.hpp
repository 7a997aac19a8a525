#pragma once

#include <optional>
#include <string>
#include <vector>

#include <exec/types.h>

#include "AOS/Dos/CommandEndScope.hpp"
#include "AOS/Dos/ExecutionResult.hpp"
#include "AOS/Dos/HostSilenceLimit.hpp"
#include "AOS/Dos/LockScope.hpp"
#include "AOS/Dos/OutputSink.hpp"

namespace AOS::Dos {

// A command line started through the shell on its own process, its output
// and error streams captured in two pipes, while the caller goes on (another
// command may run beside it). finish() waits for its end and takes what it
// wrote. Pipes keep everything written, so a command never waits for its
// reader. One that is never finished is waited for, and its pipes emptied,
// when the scope ends.
class BackgroundCommand {
public:
    // Each "NAME=value" of variables is set in the environment of the host
    // programs the line starts, over what they inherit; silence limits how
    // long they may wait on a silent network peer. A command that cannot be
    // started is not retried: finish() tells why.
    BackgroundCommand(const std::string& command, const std::string& directory,
                      const std::vector<std::string>& variables = {}, const HostSilenceLimit& silence = {});
    // Started in the drawer a lock holds (HeldDrawer::lock()), which it
    // owns from then on.
    BackgroundCommand(const std::string& command, BPTR directory, const std::vector<std::string>& variables = {},
                      const HostSilenceLimit& silence = {});
    ~BackgroundCommand();

    BackgroundCommand(const BackgroundCommand&) = delete;
    BackgroundCommand& operator=(const BackgroundCommand&) = delete;

    // The command's result as Library::ExecuteSystem gives it (judged by
    // the shell's return code, error prefixes looked for in both streams).
    // Once only: a second call gives a failure. With a sink, the output is
    // read as the command writes it and the sink fed after each read; the
    // result holds the same text.
    ExecutionResult finish(const std::vector<std::string>& errorPrefixes, OutputSink* sink = nullptr);

    // Starts the command on its own process with the two streams and the
    // drawer, which it owns from then on; end learns its return code. -1
    // when it could not be started.
    static LONG start(const std::string& command, BPTR output, BPTR error, BPTR directory,
                      CommandEndScope& end, const std::vector<std::string>& variables = {},
                      const HostSilenceLimit& silence = {});
    // A run that did nothing must never pass for a clean one: the reason
    // goes into the output half, which is marked failed.
    static void markNotRun(ExecutionResult& result, const std::string& reason);

private:
    // Locks the drawer (a path or a held lock) and starts the command in
    // it; a failure is kept for finish().
    template <typename Drawer>
    void startInDrawer(const Drawer& directory, const std::vector<std::string>& variables,
                       const HostSilenceLimit& silence);
    void startIn(LockScope& lock, const std::vector<std::string>& variables, const HostSilenceLimit& silence);

    std::string command;
    std::string outputName;
    std::string errorName;
    CommandEndScope end;
    bool running = false;
    // Why the command did not start, with what its streams held.
    std::optional<ExecutionResult> notStarted;
};

}  // namespace AOS::Dos
