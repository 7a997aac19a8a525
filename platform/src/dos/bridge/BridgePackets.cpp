/*
 * Exchanges packets with the console: one READ, a bounded number of WRITEs and one mode change,
 * all answered at the process's own port. takeReplies tells the answers apart by packet address.
 * Typed text goes from onReadAnswered through the input rules to the shell; shell output waits in
 * outputWaiting_ until pumpOutput sends it. A due mode stops pumpOutput, goes out once the WRITEs
 * before it are answered, and then lets the output flow again.
 */
#include "dos/bridge/ShellBridge.h"

#include <algorithm>
#include <string>

#include <proto/dos.h>
#include <proto/exec.h>

#include <dos/consoleorder.h>

namespace standin::bridge {

// Argument 1 is set as READ and WRITE need it; trySendMode overwrites it. On null the callers
// return with their state unchanged, so a later call tries again.
DosPacket* ShellBridge::newPacket(LONG type)
{
    auto* packet = static_cast<DosPacket*>(AllocDosObject(DOS_STDPKT, nullptr));
    if (packet) {
        packet->dp_Type = type;
        packet->dp_Arg1 = static_cast<SIPTR>(handle_->fh_Args);
    }
    return packet;
}

void ShellBridge::sendRead()
{
    // Input the shell does not take stops the READs here. writeMaster calls this again after each
    // attempt to write, so reading resumes once the queue has shrunk.
    if (readOutstanding_ || ending_ || toShell_.size() >= static_cast<std::size_t>(ReadSize)) {
        return;
    }
    if (!readPacket_) {
        readPacket_ = newPacket(ACTION_READ);
        if (!readPacket_) {
            return;
        }
    }
    // The one READ packet is used again and again, and an answer may have changed its arguments 4
    // and 5, so all are filled in anew.
    readPacket_->dp_Type = ACTION_READ;
    readPacket_->dp_Arg1 = static_cast<SIPTR>(handle_->fh_Args);
    readPacket_->dp_Arg2 = reinterpret_cast<SIPTR>(readBuffer_->data());
    readPacket_->dp_Arg3 = ReadSize;
    readPacket_->dp_Arg4 = CONSOLE_ORDER_ASKED;
    readPacket_->dp_Arg5 = 0;
    readOutstanding_ = true;
    SendPkt(readPacket_, handle_->fh_Type, &self_->pr_MsgPort);
}

// Cuts the text into pieces of at most WriteSize, one for each WRITE: two and a half times that
// size gives three pieces, an empty text none.
void ShellBridge::queueOutput(std::string latin1)
{
    for (std::size_t at = 0; at < latin1.size(); at += WriteSize) {
        outputWaiting_.push_back(latin1.substr(at, WriteSize));
    }
}

void ShellBridge::pumpOutput()
{
    // Output read after a change of modes waits behind it.
    while (!modeDue_ && writes_.size() < MaximumWrites && !outputWaiting_.empty()) {
        auto write = std::make_unique<Write>();
        write->packet = newPacket(ACTION_WRITE);
        if (!write->packet) {
            return;
        }
        // Taken from the queue only now that a packet exists, so a failed allocation loses no
        // output. The text lives in the Write on the heap, and its address holds until the answer,
        // however writes_ moves its pointers.
        write->data = std::move(outputWaiting_.front());
        outputWaiting_.pop_front();
        write->packet->dp_Arg2 = reinterpret_cast<SIPTR>(write->data.data());
        write->packet->dp_Arg3 = static_cast<SIPTR>(write->data.size());
        SendPkt(write->packet, handle_->fh_Type, &self_->pr_MsgPort);
        writes_.push_back(std::move(write));
        auto& peakSeen = lastWait().writesInFlightPeak;
        std::size_t peak = peakSeen.load();
        // Only ever raises the peak. A failed exchange reloads it, so the loop ends when another
        // bridge has stored a higher one.
        while (writes_.size() > peak && !peakSeen.compare_exchange_weak(peak, writes_.size())) {
        }
    }
}

void ShellBridge::trySendMode()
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
    modePacket_->dp_Arg3 = modeDue_->suspend;
    modePacket_->dp_Arg4 = modeDue_->quit;
    // Noted when sent, not when answered, so that refreshModes does not ask for the same mode
    // twice.
    pageModes_ = *modeDue_;
    modeDue_.reset();
    SendPkt(modePacket_, handle_->fh_Type, &self_->pr_MsgPort);
    pumpOutput();
}

void ShellBridge::onReadAnswered()
{
    readOutstanding_ = false;
    // All taken before anything sends the next READ in the same packet and
    // buffer.
    const auto count = static_cast<LONG>(readPacket_->dp_Res1);
    // A count of 0 otherwise means that the page is gone; with ERROR_BREAK in a stamped answer it
    // only brings news of breaks.
    const bool breakOnly = count == 0 && readPacket_->dp_Res2 == ERROR_BREAK;
    const bool stamped = readPacket_->dp_Arg4 == CONSOLE_ORDER_GIVEN;
    const auto told = static_cast<ULONG>(readPacket_->dp_Arg5);
    std::string typed;
    if (count > 0) {
        typed.assign(readBuffer_->data(), static_cast<std::size_t>(std::min<LONG>(count, ReadSize)));
    }
    // Settled by the first answer; once the page has stamped one, a later answer without a stamp
    // does not undo it.
    if (!stamped && ordering_ == Ordering::Unknown) {
        ordering_ = Ordering::Untold;
    }
    if (stamped) {
        ordering_ = Ordering::Told;
        // Compared for a difference, not for a larger value, so a count that wraps round is still
        // noticed.
        if (told != breaksKnown_) {
            // Breaks came before this answer. The page signalled them before
            // it answered: their bits are here, if not taken already.
            breaksKnown_ = told;
            // Reads and clears the break signals in one step and joins them to those taken
            // earlier, so that each acts once.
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
    // SetSignal(0, 0) only looks: the break stays set and acts later.
    if (ordering_ == Ordering::Told && (modes_.c_lflag & ISIG) && !(modes_.c_lflag & NOFLSH) &&
        ((breaksPending_ | (SetSignal(0, 0) & BreakSignals)) & SIGBREAKF_CTRL_C)) {
        // Typed before an interrupt that is still to act, which would drop
        // it: it never reaches a program that reads meanwhile.
        sendRead();
        return;
    }
    // apply may already have sent the next READ through writeMaster; the call after it then does
    // nothing.
    apply(input_.feed(latin1ToUtf8(typed), modes_));
    sendRead();
}

bool ShellBridge::takeReplies()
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
        // Found by address, so WRITEs may be answered in any order. Erasing the entry also frees
        // the text the packet pointed to.
        for (auto it = writes_.begin(); it != writes_.end(); ++it) {
            if ((*it)->packet == packet) {
                FreeDosObject(DOS_STDPKT, packet);
                writes_.erase(it);
                break;
            }
        }
    }
    // The last WRITE answered may let a due mode go, and each one answered makes room for more
    // output.
    if (any) {
        trySendMode();
        pumpOutput();
    }
    return any;
}

}  // namespace standin::bridge
