#include "dos/bridge/ShellBridge.h"

#include <cerrno>
#include <cstdio>

#include <sys/syscall.h>
#include <sys/timerfd.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <proto/dos.h>
#include <proto/exec.h>
#include <standin/ixemul.h>

#include "dos/bridge/ShellSession.h"
#include "exec/Failures.h"
#include "exec/TaskRecord.h"
#include "exec/Tasks.h"

namespace standin::bridge {

bool ShellBridge::openConsole()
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

bool ShellBridge::startShell()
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

bool ShellBridge::pumpUntil(const std::function<bool()>& done, int quietMs)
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

void ShellBridge::loop()
{
    // The page learns the terminal's job keys from the start.
    refreshModes();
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

void ShellBridge::endOfShell()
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

void ShellBridge::hangUp()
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

void ShellBridge::finish()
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

void ShellBridge::run()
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

}  // namespace standin::bridge
