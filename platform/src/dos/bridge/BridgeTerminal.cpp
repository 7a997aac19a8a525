#include "dos/bridge/ShellBridge.h"

#include <algorithm>
#include <csignal>
#include <cstdint>

#include <sys/ioctl.h>
#include <sys/timerfd.h>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <proto/exec.h>
#include <standin/ixemul.h>

#include "exec/Tasks.h"

namespace standin::bridge {

void ShellBridge::apply(std::vector<InputAction> actions)
{
    // The foreground group when output was discarded, -1 when none was.
    pid_t discardedFor = -1;
    for (auto& action : actions) {
        switch (action.kind) {
        case InputAction::Queue:
            toShell_ += action.bytes;
            break;
        case InputAction::Signal: {
            // The kernel picks the foreground group: no race with reading it.
            // The group read just before only tells whose end typed input
            // waits for.
            const pid_t foreground = ::tcgetpgrp(master_.get());
            ::ioctl(master_.get(), TIOCSIG, action.signal);
            holdInputAfterSignal(foreground);
            // What a job wrote into the room the discard made, before the
            // signal stopped it, goes too; once the shell has taken the
            // terminal back (before its prompt), nothing more is dropped,
            // and nothing when the shell itself was interrupted.
            if (discardedFor > 0 && discardedFor != shell_ && ::tcgetpgrp(master_.get()) == discardedFor) {
                ::tcflush(master_.get(), TCIFLUSH);
                discardFrom_ = discardedFor;
            }
            break;
        }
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

bool ShellBridge::masterWanted() const
{
    return master_.get() >= 0 && !masterEnded_ && !modeDue_ && writes_.size() < MaximumWrites &&
           outputWaiting_.empty();
}

void ShellBridge::readMaster()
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
std::size_t ShellBridge::nextInputChunk()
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

void ShellBridge::writeMaster()
{
    inputHeld_ = false;
    while (!toShell_.empty() && master_.get() >= 0) {
        const bool signalled = inputHeldBySignal();
        const std::size_t length = signalled ? 0 : nextInputChunk();
        if (length == 0) {
            inputHeld_ = true;
            armTimer(inputPollMs_);
            // A job that goes after a signal is looked at more often.
            inputPollMs_ = std::min(inputPollMs_ * 2, signalled ? SignalPollMs : LastInputPollMs);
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

void ShellBridge::onTimer()
{
    uint64_t expirations = 0;
    if (timer_.get() >= 0 && ::read(timer_.get(), &expirations, sizeof expirations) > 0) {
        writeMaster();
    }
}

void ShellBridge::applySize()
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

void ShellBridge::updateWatches()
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
    auto& lastWait = standin::bridge::lastWait();
    lastWait.inFlight = writes_.size();
    lastWait.queued = queued;
    lastWait.unsent = toShell_.size();
    lastWait.masterEvents = events;
    lastWait.modeDue = modeDue_.has_value();
    lastWait.modePending = modePacket_ != nullptr;
    lastWait.readOutstanding = readOutstanding_;
    ++lastWait.waits;
}

void ShellBridge::closeMaster()
{
    if (master_.get() < 0) {
        return;
    }
    standin::exec::unwatchFd(&self_->pr_Task, master_.get());
    std::lock_guard lock(directory_->mutex);
    directory_->master = -1;
    master_.reset();
}

void ShellBridge::armTimer(int ms)
{
    itimerspec when{};
    when.it_value.tv_sec = ms / 1000;
    when.it_value.tv_nsec = static_cast<long>(ms % 1000) * 1000000L;
    if (timer_.get() >= 0) {
        ::timerfd_settime(timer_.get(), 0, &when, nullptr);
    }
}

}  // namespace standin::bridge
