/*
 * Starts a bridge as a process of its own and tells how its waits went. startBridge shares two
 * objects with the new process: a report, through whose promise the result of the opening comes
 * back, and a ShellDirectory, which the lock on the process's current directory asks. The
 * functions at the end read or reset one static record that ShellBridge updates while it runs.
 */
#include "dos/bridge/Bridge.h"

#include <exception>
#include <memory>
#include <string>

#include <poll.h>

#include <proto/dos.h>

#include "dos/DosInternal.h"
#include "dos/bridge/ShellBridge.h"
#include "standin/bridge.h"
#include "exec/TaskRecord.h"
#include "exec/Tasks.h"

namespace standin::bridge {

// One record for the whole program: with several bridges, the one that waited last overwrites the
// others' state, while the peak and the count of waits run over them all.
LastWait& lastWait()
{
    static LastWait wait;
    return wait;
}

LONG startBridge(const BridgeStart& start, LONG& ioErr)
{
    auto report = std::make_shared<BridgeReport>();
    auto opened = report->opened.get_future();
    auto directory = std::make_shared<ShellDirectory>();
    directory->start = start.directory;
    try {
        standin::exec::startProcess(
            "Shell Process",
            [start, directory, report] {
                ShellBridge bridge(start, directory, report);
                bridge.run();
            },
            true, true,
            [&](Process* process) {
                auto* cli = standin::exec::giveCli(process);
                cli->cli_Background = DOSFALSE;
                cli->cli_Interactive = DOSTRUE;
                auto* record = standin::exec::recordOf(&process->pr_Task);
                // The callback keeps its own reference to the directory, so it can still be asked
                // after startBridge has returned.
                process->pr_CurrentDir =
                    dos::makeFollowingLock(start.directory, [directory] { return directory->now(); });
                record->ownsCurrentDir = true;
                process->pr_CIS = process->pr_COS = process->pr_CES = 0;
                process->pr_ConsoleTask = nullptr;
            });
    } catch (const std::exception&) {
        // Every standard exception of the start ends up as this one code, and the future is not
        // waited on.
        ioErr = ERROR_NO_FREE_STORE;
        return 20;
    }
    // Blocks the caller until the bridge has set its result.
    const auto [result, error] = opened.get();
    ioErr = error;
    return result;
}

}  // namespace standin::bridge

std::size_t standin::bridgeWritesInFlightPeak() { return standin::bridge::lastWait().writesInFlightPeak.load(); }

void standin::resetBridgeWritesInFlightPeak() { standin::bridge::lastWait().writesInFlightPeak = 0; }

std::uint64_t standin::bridgeWaits() { return standin::bridge::lastWait().waits.load(); }

std::string standin::bridgeLastWait()
{
    // The fields are loaded one after the other, so a bridge running meanwhile can mix two waits
    // in one text.
    const auto& w = standin::bridge::lastWait();
    const short events = w.masterEvents.load();
    std::string watched = (events & POLLIN) ? "in" : "";
    if (events & POLLOUT) {
        watched += watched.empty() ? "out" : " and out";
    }
    return std::to_string(w.inFlight.load()) + " WRITEs in flight, " + std::to_string(w.queued.load()) +
           " bytes read and not sent, " + std::to_string(w.unsent.load()) + " typed bytes not passed on, terminal " +
           (watched.empty() ? "not watched" : "watched for " + watched) + (w.modeDue ? ", a mode due" : "") +
           (w.modePending ? ", a mode change in flight" : "") + (w.readOutstanding ? ", a READ out" : ", no READ out") +
           "; " + std::to_string(w.waits.load()) + " waits; typed input held after a signal let go: " +
           w.lastSignalHold.load();
}
