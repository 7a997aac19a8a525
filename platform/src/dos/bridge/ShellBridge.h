#ifndef STANDIN_DOS_BRIDGE_SHELLBRIDGE_H
#define STANDIN_DOS_BRIDGE_SHELLBRIDGE_H

// The bridge process behind "newshell" (Bridge.h says what it does). Its
// parts, each in a file of its own:
// - Bridge.cpp: its start as a process, and what tests read of it;
// - ShellBridge.cpp: its life (console, shell, the wait loop, the end);
// - BridgePackets.cpp: the packets to and from the console (READ, WRITE,
//   SCREEN_MODE);
// - BridgeTerminal.cpp: the master (typed input in, output out);
// - BridgeModes.cpp: the terminal's modes and what the page is told of them;
// - BridgeBreaks.cpp: break keys in their place among the typed lines, and
//   typed input held while an interrupted job still holds the terminal;
// - ShellDirectory.cpp and ShellSession.cpp: what the host's processes
//   show (the shell's directory, a signalled job's state, the session's
//   end).

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <sys/types.h>
#include <termios.h>

#include <dos/dos.h>
#include <dos/dosextens.h>

#include "dos/bridge/Bridge.h"
#include "dos/bridge/Descriptor.h"
#include "dos/bridge/PseudoTerminal.h"
#include "dos/bridge/ShellDirectory.h"
#include "dos/bridge/SignalBit.h"
#include "dos/bridge/TerminalInput.h"
#include "dos/bridge/Transcode.h"

namespace standin::bridge {

inline constexpr LONG ReadSize = 4096;
inline constexpr std::size_t WriteSize = 4096;
inline constexpr std::size_t MaximumWrites = 4;
// How long the bridge waits, at most, for a shell to end after its hang-up,
// and for its packets to come back.
inline constexpr int GraceMs = 2000;
// How often the bridge looks whether the shell's side has read the line it
// was given: from 2 ms, doubling up to 100 ms while nothing is read.
inline constexpr int FirstInputPollMs = 2;
inline constexpr int LastInputPollMs = 100;
// Typed input after a signal to a job waits until the job has left the
// terminal's foreground, or has gone back to sleep (it caught or ignored
// the signal), looked at up to every 16 ms: for at most a second while it
// keeps running through the signal, for at most ten while it is on its way
// out (a loaded machine may take that long to end it).
inline constexpr int SignalPollMs = 16;
inline constexpr int SignalHoldMs = 1000;
inline constexpr int SignalEndingHoldMs = 10000;
inline constexpr ULONG BreakSignals = SIGBREAKF_CTRL_C | SIGBREAKF_CTRL_D | SIGBREAKF_CTRL_E | SIGBREAKF_CTRL_F;

// The state the last bridge waited in (for a failed test's report), and
// the most WRITEs one bridge had in flight at once.
struct LastWait {
    std::atomic<std::size_t> inFlight{0}, queued{0}, unsent{0};
    std::atomic<short> masterEvents{0};
    std::atomic<bool> modeDue{false}, modePending{false}, readOutstanding{false};
    std::atomic<std::uint64_t> waits{0};
    std::atomic<std::size_t> writesInFlightPeak{0};
    // How typed input held after the last signal to a job was let go.
    std::atomic<const char*> lastSignalHold{"none"};
};
LastWait& lastWait();

// How the bridge tells the one who started it that the console is open.
struct BridgeReport {
    std::promise<std::pair<LONG, LONG>> opened;  // result, IoErr
};

// What SCREEN_MODE tells the page: its mode, whether the terminal keeps
// typed input at an interrupt (NOFLSH), which the page then does too, and
// the terminal's suspend and quit characters (0: none), which the page acts
// on at once as on Ctrl-C.
struct PageModes {
    PageMode mode = PageMode::Cooked;  // the console starts cooked
    bool keepInput = false;
    unsigned char suspend = 0;
    unsigned char quit = 0;
    bool operator==(const PageModes&) const = default;
};
PageModes pageModesOf(const termios& modes);

class ShellBridge {
public:
    ShellBridge(BridgeStart start, std::shared_ptr<ShellDirectory> directory, std::shared_ptr<BridgeReport> report)
        : start_(std::move(start)), directory_(std::move(directory)), report_(std::move(report))
    {
    }

    void run();

private:
    struct Write {
        DosPacket* packet = nullptr;
        std::string data;
    };

    // Life.
    bool openConsole();
    bool startShell();
    void loop();
    void endOfShell();
    void hangUp();
    void finish();
    // Waits, bounded: keeps the packets and the master going until done()
    // or until nothing came back for the time given; false then.
    bool pumpUntil(const std::function<bool()>& done, int quietMs);

    // Packets.
    DosPacket* newPacket(LONG type);
    void sendRead();
    void queueOutput(std::string latin1);
    void pumpOutput();
    void trySendMode();
    bool takeReplies();  // true when something came back
    void onReadAnswered();

    // Modes.
    void refreshModes();

    // The terminal.
    void readMaster();
    void writeMaster();
    void apply(std::vector<InputAction> actions);
    void applySize();
    void updateWatches();
    void closeMaster();
    bool masterWanted() const;
    std::size_t nextInputChunk();
    void onTimer();
    void armTimer(int ms);

    // Breaks.
    void actOnBreaks(ULONG signals);
    void interruptWithoutRead();
    void holdInputAfterSignal(pid_t group);
    bool inputHeldBySignal();

    BridgeStart start_;
    std::shared_ptr<ShellDirectory> directory_;
    std::shared_ptr<BridgeReport> report_;

    Process* self_ = nullptr;
    ULONG portSignal_ = 0;
    SignalBit masterBit_, pidBit_, resizeBit_, timerBit_;
    BPTR file_ = 0;
    FileHandle* handle_ = nullptr;

    Descriptor master_;
    // The slave, held only to see whether typed input is still unread (never
    // the program's controlling terminal); closed when the shell ends so that
    // the master then reads EIO.
    Descriptor slave_;
    int inputPollMs_ = FirstInputPollMs;
    // The next typed input waits (for the shell's side to read the line
    // before it, or for an interrupted job to leave): the timer looks again.
    // The master is not watched for room then; it always has room, and
    // would wake the bridge without end.
    bool inputHeld_ = false;
    Descriptor pidfd_;
    Descriptor timer_;
    pid_t shell_ = -1;
    bool shellExited_ = false;
    bool masterEnded_ = false;   // read EIO: no slave is open any more
    bool masterQuiet_ = false;   // the last read found nothing
    bool ending_ = false;        // input is no longer passed on
    bool hungUp_ = false;        // a READ was answered 0 or -1

    termios modes_ = initialModes();
    PageModes pageModes_;
    std::optional<PageModes> modeDue_;
    DosPacket* modePacket_ = nullptr;

    // Break keys arrive as signals at once, the lines typed before them
    // later. A page that tells how many breaks came before each answer
    // (dos/consoleorder.h) has them acted on in their place; one that does
    // not has them act as they come. Which it is, the first answer says (a
    // page that tells answers the first READ at once).
    enum class Ordering { Unknown, Told, Untold };
    Ordering ordering_ = Ordering::Unknown;
    ULONG breaksKnown_ = 0;    // the page's count of breaks, as last told
    ULONG breaksPending_ = 0;  // break signals not acted on yet
    // The flush of typed input the bridge made itself: the terminal reports
    // it as any flush, and it must not drop what was typed since.
    bool ownInputFlush_ = false;
    // The job an interrupt discarded the output of: what it still wrote
    // before the signal stopped it is dropped while it holds the terminal,
    // until the terminal is quiet or typed input goes to it.
    pid_t discardFrom_ = -1;
    // The job a signal went to: typed input waits while it holds the
    // terminal and is still at work on the signal, for at most the time
    // given, so that a line typed after Ctrl-C reaches what comes after.
    pid_t signalledGroup_ = -1;
    std::chrono::steady_clock::time_point signalledAt_{};

    TerminalInput input_;
    std::string toShell_;
    Utf8ToLatin1 decoder_;

    DosPacket* readPacket_ = nullptr;
    // Heap-held: left allocated when its READ never comes back.
    std::unique_ptr<std::array<char, ReadSize>> readBuffer_ = std::make_unique<std::array<char, ReadSize>>();
    bool readOutstanding_ = false;
    std::vector<std::unique_ptr<Write>> writes_;  // in flight, oldest first
    std::deque<std::string> outputWaiting_;       // Latin-1, not yet sent
    unsigned short columns_ = 80, rows_ = 24;
};

}  // namespace standin::bridge

#endif
