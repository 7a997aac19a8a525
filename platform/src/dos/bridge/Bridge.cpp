#include "dos/bridge/Bridge.h"

#include <array>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <sys/timerfd.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <dos/consoleorder.h>
#include <dos/dosextens.h>
#include <proto/dos.h>
#include <proto/exec.h>
#include <standin/ixemul.h>

#include "dos/DosInternal.h"
#include "dos/bridge/PseudoTerminal.h"
#include "dos/bridge/ShellSession.h"
#include "dos/bridge/TerminalInput.h"
#include "dos/bridge/Transcode.h"
#include "standin/bridge.h"
#include "exec/Failures.h"
#include "exec/TaskRecord.h"
#include "exec/Tasks.h"

namespace standin::bridge {

namespace {

constexpr LONG ReadSize = 4096;
constexpr std::size_t WriteSize = 4096;
constexpr std::size_t MaximumWrites = 4;
// How long the bridge waits, at most, for a shell to end after its hang-up,
// and for its packets to come back.
constexpr int GraceMs = 2000;
constexpr ULONG BreakSignals = SIGBREAKF_CTRL_C | SIGBREAKF_CTRL_D | SIGBREAKF_CTRL_E | SIGBREAKF_CTRL_F;
// How often the bridge looks whether the shell's side has read the line it
// was given: from 2 ms, doubling up to 100 ms while nothing is read.
constexpr int FirstInputPollMs = 2;
constexpr int LastInputPollMs = 100;

// What the bridge's current directory answers: the directory of the
// terminal's foreground group leader, else of the shell, else where the
// shell started. Read by any task that locks the bridge's directory.
struct ShellDirectory {
    std::mutex mutex;
    std::string start;
    int master = -1;
    pid_t shell = -1;  // -1 once reaped (its pid may be reused)

    std::string now()
    {
        std::lock_guard lock(mutex);
        if (shell > 0) {
            const pid_t group = master >= 0 ? ::tcgetpgrp(master) : -1;
            for (const pid_t pid : {group, shell}) {
                if (pid <= 0) {
                    continue;
                }
                char link[64];
                std::snprintf(link, sizeof link, "/proc/%d/cwd", static_cast<int>(pid));
                char target[4096];
                const ssize_t n = ::readlink(link, target, sizeof target - 1);
                if (n > 0) {
                    target[n] = '\0';
                    if (target[0] == '/') {
                        return target;
                    }
                }
            }
        }
        return start;
    }
};

// A descriptor closed with its owner.
class Descriptor {
public:
    Descriptor() = default;
    ~Descriptor() { reset(); }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }
    void reset(int fd = -1)
    {
        if (fd_ >= 0) {
            ::close(fd_);
        }
        fd_ = fd;
    }

private:
    int fd_ = -1;
};

// A signal bit of the bridge's own, freed with it.
class SignalBit {
public:
    SignalBit() : bit_(AllocSignal(-1)) {}
    ~SignalBit()
    {
        if (bit_ >= 0) {
            FreeSignal(bit_);
        }
    }
    SignalBit(const SignalBit&) = delete;
    SignalBit& operator=(const SignalBit&) = delete;
    bool valid() const { return bit_ >= 0; }
    ULONG mask() const { return bit_ >= 0 ? 1UL << bit_ : 0; }

private:
    BYTE bit_;
};

// The most WRITEs one bridge had in flight at once (for tests).
std::atomic<std::size_t> writesInFlightPeak{0};

// The state the last bridge waited in (for a failed test's report).
struct LastWait {
    std::atomic<std::size_t> inFlight{0}, queued{0}, unsent{0};
    std::atomic<short> masterEvents{0};
    std::atomic<bool> modeDue{false}, modePending{false}, readOutstanding{false};
    std::atomic<std::uint64_t> waits{0};
};
LastWait lastWait;

struct Report {
    std::promise<std::pair<LONG, LONG>> opened;  // result, IoErr
};

class Bridge {
public:
    Bridge(BridgeStart start, std::shared_ptr<ShellDirectory> directory, std::shared_ptr<Report> report)
        : start_(std::move(start)), directory_(std::move(directory)), report_(std::move(report))
    {
    }

    void run();

private:
    struct Write {
        DosPacket* packet = nullptr;
        std::string data;
    };

    bool openConsole();
    bool startShell();
    void loop();
    void endOfShell();
    void hangUp();
    void finish();

    // Packets.
    DosPacket* newPacket(LONG type);
    void sendRead();
    void pumpOutput();
    void trySendMode();
    bool takeReplies();  // true when something came back
    void onReadAnswered();

    // The terminal.
    void refreshModes();
    void readMaster();
    void writeMaster();
    void apply(std::vector<InputAction> actions);
    void queueOutput(std::string latin1);
    void interruptWithoutRead();
    void actOnBreaks(ULONG signals);
    void applySize();
    void updateWatches();
    void closeMaster();
    bool masterWanted() const;
    std::size_t nextInputChunk();
    void onTimer();

    // Waits, bounded: keeps the packets and the master going until done()
    // or until nothing came back for the time given; false then.
    bool pumpUntil(const std::function<bool()>& done, int quietMs);
    void armTimer(int ms);

    BridgeStart start_;
    std::shared_ptr<ShellDirectory> directory_;
    std::shared_ptr<Report> report_;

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
    // The next typed line waits for the shell's side to read the one before
    // it: the timer looks again. The master is not watched for room then; it
    // always has room, and would wake the bridge without end.
    bool inputHeld_ = false;
    Descriptor pidfd_;
    Descriptor timer_;
    pid_t shell_ = -1;
    bool shellExited_ = false;
    bool masterEnded_ = false;   // read EIO: no slave is open any more
    bool masterQuiet_ = false;   // the last read found nothing
    bool ending_ = false;        // input is no longer passed on
    bool hungUp_ = false;        // a READ was answered 0 or -1

    // What SCREEN_MODE tells the page: its mode, and whether the terminal
    // keeps typed input at an interrupt (NOFLSH), which the page then does
    // too.
    struct PageModes {
        PageMode mode = PageMode::Cooked;  // the console starts cooked
        bool keepInput = false;
        bool operator==(const PageModes&) const = default;
    };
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

DosPacket* Bridge::newPacket(LONG type)
{
    auto* packet = static_cast<DosPacket*>(AllocDosObject(DOS_STDPKT, nullptr));
    if (packet) {
        packet->dp_Type = type;
        packet->dp_Arg1 = static_cast<SIPTR>(handle_->fh_Args);
    }
    return packet;
}

bool Bridge::openConsole()
{
    self_ = standin::exec::currentProcess();
    portSignal_ = 1UL << self_->pr_MsgPort.mp_SigBit;
    if (!masterBit_.valid() || !pidBit_.valid() || !resizeBit_.valid() || !timerBit_.valid()) {
        report_->opened.set_value({20, ERROR_NO_FREE_STORE});
        return false;
    }
    file_ = Open(start_.console.c_str(), MODE_OLDFILE);
    if (file_ == 0) {
        report_->opened.set_value({20, IoErr()});
        return false;
    }
    handle_ = reinterpret_cast<FileHandle*>(file_);
    SetConsoleTask(handle_->fh_Type);
    report_->opened.set_value({0, 0});
    report_.reset();
    return true;
}

bool Bridge::startShell()
{
    std::string error;
    const int master = openMaster(error);
    if (master < 0) {
        std::fprintf(stderr, "newshell: %s\n", error.c_str());
        return false;
    }
    master_.reset(master);
    const pid_t pid = spawnShell(master, shellCommand(start_.script), start_.directory, error);
    if (pid < 0) {
        std::fprintf(stderr, "newshell: %s\n", error.c_str());
        return false;
    }
    shell_ = pid;
    pidfd_.reset(static_cast<int>(::syscall(SYS_pidfd_open, pid, 0)));
    if (pidfd_.get() >= 0) {
        // Without the pidfd the end of the shell is seen only as the
        // master's EIO, which a slave held here would prevent.
        char name[128];
        if (::ptsname_r(master, name, sizeof name) == 0) {
            slave_.reset(::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC | O_NONBLOCK));
        }
    }
    {
        std::lock_guard lock(directory_->mutex);
        directory_->master = master;
        directory_->shell = pid;
    }
    timer_.reset(::timerfd_create(CLOCK_MONOTONIC, TFD_CLOEXEC | TFD_NONBLOCK));
    Task* task = &self_->pr_Task;
    if (pidfd_.get() >= 0) {
        standin::exec::watchFd(task, pidfd_.get(), pidBit_.mask());
    }
    if (timer_.get() >= 0) {
        standin::exec::watchFd(task, timer_.get(), timerBit_.mask());
    }
    standin::ixemul::setResizeSignals(task, resizeBit_.mask());
    return true;
}

void Bridge::sendRead()
{
    if (readOutstanding_ || ending_ || toShell_.size() >= static_cast<std::size_t>(ReadSize)) {
        return;
    }
    if (!readPacket_) {
        readPacket_ = newPacket(ACTION_READ);
        if (!readPacket_) {
            return;
        }
    }
    readPacket_->dp_Type = ACTION_READ;
    readPacket_->dp_Arg1 = static_cast<SIPTR>(handle_->fh_Args);
    readPacket_->dp_Arg2 = reinterpret_cast<SIPTR>(readBuffer_->data());
    readPacket_->dp_Arg3 = ReadSize;
    readPacket_->dp_Arg4 = CONSOLE_ORDER_ASKED;
    readPacket_->dp_Arg5 = 0;
    readOutstanding_ = true;
    SendPkt(readPacket_, handle_->fh_Type, &self_->pr_MsgPort);
}

void Bridge::queueOutput(std::string latin1)
{
    for (std::size_t at = 0; at < latin1.size(); at += WriteSize) {
        outputWaiting_.push_back(latin1.substr(at, WriteSize));
    }
}

void Bridge::pumpOutput()
{
    // Output read after a change of modes waits behind it.
    while (!modeDue_ && writes_.size() < MaximumWrites && !outputWaiting_.empty()) {
        auto write = std::make_unique<Write>();
        write->packet = newPacket(ACTION_WRITE);
        if (!write->packet) {
            return;
        }
        write->data = std::move(outputWaiting_.front());
        outputWaiting_.pop_front();
        write->packet->dp_Arg2 = reinterpret_cast<SIPTR>(write->data.data());
        write->packet->dp_Arg3 = static_cast<SIPTR>(write->data.size());
        SendPkt(write->packet, handle_->fh_Type, &self_->pr_MsgPort);
        writes_.push_back(std::move(write));
        std::size_t peak = writesInFlightPeak.load();
        while (writes_.size() > peak && !writesInFlightPeak.compare_exchange_weak(peak, writes_.size())) {
        }
    }
}

void Bridge::trySendMode()
{
    if (!modeDue_ || modePacket_ || !writes_.empty() || hungUp_) {
        return;
    }
    modePacket_ = newPacket(ACTION_SCREEN_MODE);
    if (!modePacket_) {
        return;
    }
    modePacket_->dp_Arg1 = modeDue_->mode == PageMode::Raw ? 1 : 0;
    modePacket_->dp_Arg2 = modeDue_->keepInput ? 1 : 0;
    pageModes_ = *modeDue_;
    modeDue_.reset();
    SendPkt(modePacket_, handle_->fh_Type, &self_->pr_MsgPort);
    pumpOutput();
}

void Bridge::refreshModes()
{
    termios now{};
    if (master_.get() < 0 || ::tcgetattr(master_.get(), &now) != 0) {
        return;
    }
    if (!(now.c_lflag & EXTPROC)) {
        // "stty sane" and its kind clear it: the input rules stay here.
        now.c_lflag |= EXTPROC;
        ::tcsetattr(master_.get(), TCSANOW, &now);
    }
    modes_ = now;
    // Programs rewrite unchanged modes (bash after an interrupted job), so
    // the page's mode is compared, not the change reported.
    const PageModes wanted{pageModeOf(modes_), (modes_.c_lflag & NOFLSH) != 0};
    if (wanted == pageModes_) {
        modeDue_.reset();
    } else {
        modeDue_ = wanted;
    }
    trySendMode();
}

void Bridge::apply(std::vector<InputAction> actions)
{
    // The foreground group when output was discarded, -1 when none was.
    pid_t discardedFor = -1;
    for (auto& action : actions) {
        switch (action.kind) {
        case InputAction::Queue:
            toShell_ += action.bytes;
            break;
        case InputAction::Signal:
            // The kernel picks the foreground group: no race with reading it.
            ::ioctl(master_.get(), TIOCSIG, action.signal);
            // What a job wrote into the room the discard made, before the
            // signal stopped it, goes too; once the shell has taken the
            // terminal back (before its prompt), nothing more is dropped,
            // and nothing when the shell itself was interrupted.
            if (discardedFor > 0 && discardedFor != shell_ && ::tcgetpgrp(master_.get()) == discardedFor) {
                ::tcflush(master_.get(), TCIFLUSH);
                discardFrom_ = discardedFor;
            }
            break;
        case InputAction::Flush:
            // What waits here, and what reached the terminal but was not
            // read yet: the kernel flushes no input for TIOCSIG.
            toShell_.clear();
            if (slave_.get() >= 0 && ::tcflush(slave_.get(), TCIFLUSH) == 0) {
                ownInputFlush_ = true;
            }
            break;
        case InputAction::Discard: {
            // Read and not sent, and written but not read: the WRITEs out
            // already are shown, the echo after them.
            outputWaiting_.clear();
            if (master_.get() >= 0) {
                discardedFor = ::tcgetpgrp(master_.get());
                ::tcflush(master_.get(), TCIFLUSH);
            }
            std::string cut;
            decoder_.finish(cut);  // a character cut short is not finished later
            break;
        }
        case InputAction::Echo:
            queueOutput(utf8ToLatin1(action.bytes));
            break;
        }
    }
    writeMaster();
    pumpOutput();
}

void Bridge::onReadAnswered()
{
    readOutstanding_ = false;
    // All taken before anything sends the next READ in the same packet and
    // buffer.
    const auto count = static_cast<LONG>(readPacket_->dp_Res1);
    const bool breakOnly = count == 0 && readPacket_->dp_Res2 == ERROR_BREAK;
    const bool stamped = readPacket_->dp_Arg4 == CONSOLE_ORDER_GIVEN;
    const auto told = static_cast<ULONG>(readPacket_->dp_Arg5);
    std::string typed;
    if (count > 0) {
        typed.assign(readBuffer_->data(), static_cast<std::size_t>(std::min<LONG>(count, ReadSize)));
    }
    if (!stamped && ordering_ == Ordering::Unknown) {
        ordering_ = Ordering::Untold;
    }
    if (stamped) {
        ordering_ = Ordering::Told;
        if (told != breaksKnown_) {
            // Breaks came before this answer. The page signalled them before
            // it answered: their bits are here, if not taken already.
            breaksKnown_ = told;
            breaksPending_ |= SetSignal(0, BreakSignals) & BreakSignals;
            const ULONG breaks = breaksPending_;
            breaksPending_ = 0;
            if (!ending_) {
                actOnBreaks(breaks);
            }
        }
        if (breakOnly) {
            sendRead();  // the count alone
            return;
        }
    }
    if (count <= 0) {
        // The page is gone (0) or the console has none (-1).
        hungUp_ = true;
        return;
    }
    if (ending_) {
        return;
    }
    refreshModes();
    if (ordering_ == Ordering::Told && (modes_.c_lflag & ISIG) && !(modes_.c_lflag & NOFLSH) &&
        ((breaksPending_ | (SetSignal(0, 0) & BreakSignals)) & SIGBREAKF_CTRL_C)) {
        // Typed before an interrupt that is still to act, which would drop
        // it: it never reaches a program that reads meanwhile.
        sendRead();
        return;
    }
    apply(input_.feed(latin1ToUtf8(typed), modes_));
    sendRead();
}

bool Bridge::takeReplies()
{
    bool any = false;
    while (Message* message = GetMsg(&self_->pr_MsgPort)) {
        any = true;
        auto* packet = reinterpret_cast<DosPacket*>(message->mn_Node.ln_Name);
        if (packet == readPacket_) {
            onReadAnswered();
            continue;
        }
        if (packet == modePacket_) {
            FreeDosObject(DOS_STDPKT, packet);
            modePacket_ = nullptr;
            continue;
        }
        for (auto it = writes_.begin(); it != writes_.end(); ++it) {
            if ((*it)->packet == packet) {
                FreeDosObject(DOS_STDPKT, packet);
                writes_.erase(it);
                break;
            }
        }
    }
    if (any) {
        trySendMode();
        pumpOutput();
    }
    return any;
}

bool Bridge::masterWanted() const
{
    return master_.get() >= 0 && !masterEnded_ && !modeDue_ && writes_.size() < MaximumWrites &&
           outputWaiting_.empty();
}

void Bridge::readMaster()
{
    char buffer[WriteSize + 1];
    masterQuiet_ = false;
    while (masterWanted()) {
        const ssize_t n = ::read(master_.get(), buffer, sizeof buffer);
        if (n > 0) {
            const auto status = static_cast<unsigned char>(buffer[0]);
            if (status == TIOCPKT_DATA) {
                if (discardFrom_ > 0) {
                    if (::tcgetpgrp(master_.get()) == discardFrom_) {
                        continue;
                    }
                    discardFrom_ = -1;
                }
                std::string latin1;
                decoder_.decode(std::string_view(buffer + 1, static_cast<std::size_t>(n - 1)), latin1);
                queueOutput(std::move(latin1));
                pumpOutput();
                continue;
            }
            if (status & TIOCPKT_FLUSHREAD) {
                if (ownInputFlush_) {
                    ownInputFlush_ = false;
                } else {
                    // The program flushed its input.
                    toShell_.clear();
                    input_.dropLine();
                }
            }
            if (status & TIOCPKT_IOCTL) {
                refreshModes();
            }
            continue;
        }
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0 && errno == EAGAIN) {
            masterQuiet_ = true;
            discardFrom_ = -1;
            return;
        }
        // EIO: the last holder of the slave closed it.
        masterEnded_ = true;
        std::string rest;
        decoder_.finish(rest);
        queueOutput(std::move(rest));
        pumpOutput();
        return;
    }
}

// The bytes of the queue that may go to the master now. Without EXTPROC's
// canonical processing a reader gets whatever is in the terminal, lines
// merged, and VEOF is the end of file only when read alone. So in canonical
// mode a line (or a VEOF byte) goes only once the one before it was read:
// a shell then leaves the next line to the program it started, and the
// program sees VEOF as the end of its input. 0: wait.
std::size_t Bridge::nextInputChunk()
{
    if (!(modes_.c_lflag & ICANON) || slave_.get() < 0) {
        return toShell_.size();
    }
    // Polling the slave (unlike asking for its count) first moves what was
    // written to the master into the slave's input: no byte on its way is
    // missed.
    pollfd unread{slave_.get(), POLLIN, 0};
    if (::poll(&unread, 1, 0) > 0 && (unread.revents & POLLIN)) {
        return 0;
    }
    const char eof = static_cast<char>(modes_.c_cc[VEOF]);
    if (toShell_.front() == eof) {
        return 1;
    }
    const std::size_t end = toShell_.find_first_of(std::string{'\n', eof});
    if (end == std::string::npos) {
        return toShell_.size();
    }
    return toShell_[end] == '\n' ? end + 1 : end;
}

void Bridge::writeMaster()
{
    inputHeld_ = false;
    while (!toShell_.empty() && master_.get() >= 0) {
        const std::size_t length = nextInputChunk();
        if (length == 0) {
            inputHeld_ = true;
            armTimer(inputPollMs_);
            inputPollMs_ = std::min(inputPollMs_ * 2, LastInputPollMs);
            break;
        }
        const ssize_t n = ::write(master_.get(), toShell_.data(), length);
        if (n > 0) {
            discardFrom_ = -1;  // what the job writes now may answer it
            toShell_.erase(0, static_cast<std::size_t>(n));
            inputPollMs_ = FirstInputPollMs;
            continue;
        }
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0 && errno != EAGAIN) {
            toShell_.clear();  // nobody reads the terminal any more
        }
        break;
    }
    sendRead();
}

void Bridge::onTimer()
{
    uint64_t expirations = 0;
    if (timer_.get() >= 0 && ::read(timer_.get(), &expirations, sizeof expirations) > 0) {
        writeMaster();
    }
}

void Bridge::actOnBreaks(ULONG signals)
{
    refreshModes();
    // Both in one: the end of file first, so that the interrupt's flush
    // takes it if it was not read yet.
    if (signals & SIGBREAKF_CTRL_D) {
        apply(input_.endOfFile(modes_));
    }
    if (signals & SIGBREAKF_CTRL_C) {
        // As the interrupt character typed at a terminal: the typed-ahead
        // input goes (unless NOFLSH), SIGINT is sent, ^C is shown last.
        apply(input_.interrupt(modes_));
    }
    writeMaster();
}

void Bridge::interruptWithoutRead()
{
    // With no READ out, no line typed before the key is on its way, and the
    // next answer is to come: an interrupt acts now (the page dropped its
    // own lines), as one must while the shell's side reads nothing. An end
    // of file waits for the page's lines before it.
    if (ordering_ == Ordering::Told && !readOutstanding_ && (breaksPending_ & SIGBREAKF_CTRL_C)) {
        breaksPending_ &= ~SIGBREAKF_CTRL_C;
        actOnBreaks(SIGBREAKF_CTRL_C);
    }
}

void Bridge::applySize()
{
    const auto size = standin::ixemul::storedSize(&self_->pr_Task);
    if (size.columns <= 0 || size.rows <= 0 || master_.get() < 0) {
        return;
    }
    if (size.columns == columns_ && size.rows == rows_) {
        return;
    }
    winsize terminal{};
    terminal.ws_col = static_cast<unsigned short>(size.columns);
    terminal.ws_row = static_cast<unsigned short>(size.rows);
    // The kernel tells the foreground group (SIGWINCH).
    if (::ioctl(master_.get(), TIOCSWINSZ, &terminal) == 0) {
        columns_ = terminal.ws_col;
        rows_ = terminal.ws_row;
    }
}

void Bridge::updateWatches()
{
    if (master_.get() < 0) {
        return;
    }
    short events = 0;
    if (masterWanted()) {
        events |= POLLIN;
    }
    if (!toShell_.empty() && !inputHeld_) {
        events |= POLLOUT;
    }
    // A master that is wanted for nothing is not watched: its hang-up
    // would wake the bridge for ever.
    if (events != 0) {
        standin::exec::watchFd(&self_->pr_Task, master_.get(), masterBit_.mask(), events);
    } else {
        standin::exec::unwatchFd(&self_->pr_Task, master_.get());
    }
    std::size_t queued = 0;
    for (const auto& text : outputWaiting_) {
        queued += text.size();
    }
    lastWait.inFlight = writes_.size();
    lastWait.queued = queued;
    lastWait.unsent = toShell_.size();
    lastWait.masterEvents = events;
    lastWait.modeDue = modeDue_.has_value();
    lastWait.modePending = modePacket_ != nullptr;
    lastWait.readOutstanding = readOutstanding_;
    ++lastWait.waits;
}

void Bridge::closeMaster()
{
    if (master_.get() < 0) {
        return;
    }
    standin::exec::unwatchFd(&self_->pr_Task, master_.get());
    std::lock_guard lock(directory_->mutex);
    directory_->master = -1;
    master_.reset();
}

void Bridge::armTimer(int ms)
{
    itimerspec when{};
    when.it_value.tv_sec = ms / 1000;
    when.it_value.tv_nsec = static_cast<long>(ms % 1000) * 1000000L;
    if (timer_.get() >= 0) {
        ::timerfd_settime(timer_.get(), 0, &when, nullptr);
    }
}

bool Bridge::pumpUntil(const std::function<bool()>& done, int quietMs)
{
    armTimer(quietMs);
    const ULONG timerSignal = timer_.get() >= 0 ? timerBit_.mask() : 0;
    while (!done()) {
        updateWatches();
        const ULONG received = Wait(portSignal_ | masterBit_.mask() | pidBit_.mask() | timerSignal);
        if ((received & portSignal_) && takeReplies()) {
            armTimer(quietMs);  // something moved
            readMaster();       // answered WRITEs make room for more output
        }
        if (received & pidBit_.mask()) {
            shellExited_ = true;
            standin::exec::unwatchFd(&self_->pr_Task, pidfd_.get());
        }
        if (received & masterBit_.mask()) {
            readMaster();
        }
        if (received & timerSignal) {
            uint64_t expirations = 0;
            if (::read(timer_.get(), &expirations, sizeof expirations) > 0 && !done()) {
                return false;
            }
        }
    }
    armTimer(0);
    return true;
}

void Bridge::loop()
{
    sendRead();
    const ULONG waitFor =
        portSignal_ | BreakSignals | resizeBit_.mask() | masterBit_.mask() | pidBit_.mask() | timerBit_.mask();
    while (!hungUp_ && !shellExited_ && !masterEnded_) {
        updateWatches();
        const ULONG received = Wait(waitFor);
        // A size the page took before a line was typed reaches the terminal
        // before the line does, when both arrive in one wake-up.
        if (received & resizeBit_.mask()) {
            applySize();
        }
        // Break signals are noted before the answers of this wake-up are
        // taken: the answers say which of them came first (the first answer
        // may be the one that says the page tells it).
        breaksPending_ |= received & BreakSignals;
        if (received & portSignal_) {
            takeReplies();
        }
        if (hungUp_) {
            break;
        }
        if (ordering_ == Ordering::Untold && breaksPending_ != 0) {
            const ULONG breaks = breaksPending_;
            breaksPending_ = 0;
            actOnBreaks(breaks);
        }
        interruptWithoutRead();
        if (received & pidBit_.mask()) {
            shellExited_ = true;
            standin::exec::unwatchFd(&self_->pr_Task, pidfd_.get());
        }
        if (received & masterBit_.mask()) {
            readMaster();
            writeMaster();
        }
        if (received & timerBit_.mask()) {
            onTimer();
        }
    }
}

void Bridge::endOfShell()
{
    ending_ = true;
    slave_.reset();
    toShell_.clear();
    armTimer(0);
    readMaster();
    // What the shell wrote last is shown; a job left in the background that
    // keeps the terminal open does not hold the page.
    pumpUntil([this] { return (masterEnded_ || (shellExited_ && masterQuiet_)) && outputWaiting_.empty(); },
              GraceMs);
    if (!shellExited_) {
        // The terminal was closed but the shell goes on: hang it up.
        closeMaster();
        if (!pumpUntil([this] { return shellExited_; }, GraceMs)) {
            killSession(shell_);
        }
    }
    endSession(shell_, GraceMs);  // jobs the shell left behind
}

void Bridge::hangUp()
{
    ending_ = true;
    slave_.reset();
    toShell_.clear();
    armTimer(0);
    outputWaiting_.clear();  // nothing shows it any more
    closeMaster();           // SIGHUP to the shell and its foreground job
    if (!pumpUntil([this] { return shellExited_; }, GraceMs)) {
        killSession(shell_);
    }
    // Its background jobs too, whether or not the shell passed the hang-up
    // on (dash does not).
    endSession(shell_, GraceMs);
}

void Bridge::finish()
{
    pumpUntil([this] { return writes_.empty() && !modePacket_; }, GraceMs);
    if (shell_ > 0) {
        {
            std::lock_guard lock(directory_->mutex);
            directory_->shell = -1;
        }
        int status = 0;
        while (::waitpid(shell_, &status, 0) < 0 && errno == EINTR) {
        }
        shell_ = -1;
    }
    closeMaster();
    if (pidfd_.get() >= 0) {
        standin::exec::unwatchFd(&self_->pr_Task, pidfd_.get());
    }
    Task* task = &self_->pr_Task;
    standin::ixemul::forget(task);
    // The console ends with its last handle: the page goes, and its READ
    // comes back.
    SetConsoleTask(nullptr);
    Close(file_);
    file_ = 0;
    const bool collected =
        pumpUntil([this] { return !readOutstanding_ && writes_.empty() && !modePacket_; }, GraceMs);
    if (timer_.get() >= 0) {
        standin::exec::unwatchFd(task, timer_.get());
    }
    if (!collected) {
        // Left allocated: the handler may still write into them.
        standin::detail::recordProtocolError("bridge-packet-unanswered",
                                             "a shell bridge ended with packets of its console unanswered");
        for (auto& write : writes_) {
            (void)write.release();
        }
        writes_.clear();
        if (readOutstanding_) {
            (void)readBuffer_.release();
            readPacket_ = nullptr;
        }
        return;
    }
    if (readPacket_) {
        FreeDosObject(DOS_STDPKT, readPacket_);
        readPacket_ = nullptr;
    }
}

void Bridge::run()
{
    if (!openConsole()) {
        return;
    }
    if (!startShell()) {
        closeMaster();
        if (timer_.get() >= 0) {
            standin::exec::unwatchFd(&self_->pr_Task, timer_.get());
        }
        SetConsoleTask(nullptr);
        Close(file_);
        return;
    }
    loop();
    if (hungUp_) {
        hangUp();
    } else {
        endOfShell();
    }
    finish();
}

}  // namespace

LONG startBridge(const BridgeStart& start, LONG& ioErr)
{
    auto report = std::make_shared<Report>();
    auto opened = report->opened.get_future();
    auto directory = std::make_shared<ShellDirectory>();
    directory->start = start.directory;
    try {
        standin::exec::startProcess(
            "Shell Process",
            [start, directory, report] {
                Bridge bridge(start, directory, report);
                bridge.run();
            },
            true, true,
            [&](Process* process) {
                auto* cli = standin::exec::giveCli(process);
                cli->cli_Background = DOSFALSE;
                cli->cli_Interactive = DOSTRUE;
                auto* record = standin::exec::recordOf(&process->pr_Task);
                process->pr_CurrentDir =
                    dos::makeFollowingLock(start.directory, [directory] { return directory->now(); });
                record->ownsCurrentDir = true;
                process->pr_CIS = process->pr_COS = process->pr_CES = 0;
                process->pr_ConsoleTask = nullptr;
            });
    } catch (const std::exception&) {
        ioErr = ERROR_NO_FREE_STORE;
        return 20;
    }
    const auto [result, error] = opened.get();
    ioErr = error;
    return result;
}

}  // namespace standin::bridge

std::size_t standin::bridgeWritesInFlightPeak() { return standin::bridge::writesInFlightPeak.load(); }

void standin::resetBridgeWritesInFlightPeak() { standin::bridge::writesInFlightPeak = 0; }

std::uint64_t standin::bridgeWaits() { return standin::bridge::lastWait.waits.load(); }

std::string standin::bridgeLastWait()
{
    const auto& w = standin::bridge::lastWait;
    const short events = w.masterEvents.load();
    std::string watched = (events & POLLIN) ? "in" : "";
    if (events & POLLOUT) {
        watched += watched.empty() ? "out" : " and out";
    }
    return std::to_string(w.inFlight.load()) + " WRITEs in flight, " + std::to_string(w.queued.load()) +
           " bytes read and not sent, " + std::to_string(w.unsent.load()) + " typed bytes not passed on, terminal " +
           (watched.empty() ? "not watched" : "watched for " + watched) + (w.modeDue ? ", a mode due" : "") +
           (w.modePending ? ", a mode change in flight" : "") + (w.readOutstanding ? ", a READ out" : ", no READ out") +
           "; " + std::to_string(w.waits.load()) + " waits";
}
