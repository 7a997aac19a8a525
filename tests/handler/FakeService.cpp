/*
 * Plays the shell service for the console handler tests, in a process of its own with its own
 * message port. Each link message is recorded and then answered, freed or kept: reads and
 * character waits stay held until the test answers them, their console's page closes or a break
 * count is due. The test calls in from other threads, so the records, the held messages and the
 * break count are guarded by one mutex. A change counter with a condition variable lets a test
 * wait for the next event.
 */
#include "FakeService.hpp"

#include <dos/consoleorder.h>

#include <algorithm>
#include <cstring>
#include <cstdio>

#include <proto/dos.h>
#include <proto/exec.h>
#include <standin/exec.h>
#include <standin/tasks.h>

std::string hexOf(const void* address, bool upperCaseDigits) {
    // Two digits for each byte of an address, plus the terminator.
    char text[2 * sizeof(uintptr_t) + 1];
    std::snprintf(text, sizeof text, upperCaseDigits ? "%jX" : "%jx",
                  static_cast<uintmax_t>(reinterpret_cast<uintptr_t>(address)));
    return text;
}

namespace {
// Any non-null object stands for the page.
Object* const PageObject = reinterpret_cast<Object*>(static_cast<IPTR>(0x7e57));
}  // namespace

FakeService::FakeService() {
    task_ = &standin::exec::startProcess("fake service", [this] { serve(this); }, false)->pr_Task;
    // The port and the quit bit are made by the new process, so the object is usable only once
    // ready_ is set.
    waitUntil([this] { return ready_.load(); });
}

FakeService::~FakeService() {
    Signal(task_, 1UL << quitBit_);
    waitUntil([this] { return ended_.load(); });
    // serve sets ended_ while its process still exists, so the name has to disappear too.
    waitUntil([] { return FindTask("fake service") == nullptr; });
}

std::string FakeService::openName(const std::string& device, bool upperCaseDigits) const {
    return device + ":PORT" + hexOf(port_, upperCaseDigits);
}

void FakeService::serve(FakeService* self) {
    // Port and signal bit belong to the task that allocates them, so both are made here, in the
    // task that waits on them, and also freed here.
    self->port_ = CreateMsgPort();
    self->quitBit_ = AllocSignal(-1);
    self->ready_ = true;
    const ULONG portSignal = 1UL << self->port_->mp_SigBit;
    const ULONG quitSignal = 1UL << self->quitBit_;
    for (;;) {
        const ULONG received = Wait(portSignal | quitSignal);
        while (Message* message = GetMsg(self->port_)) self->handle(reinterpret_cast<LinkMessage*>(message));
        // Tested only after the port has been emptied, so messages that were queued before the
        // quit signal are still handled.
        if (received & quitSignal) break;
    }
    DeleteMsgPort(self->port_);
    FreeSignal(self->quitBit_);
    self->ended_ = true;
}

// Answers what the page of a console would still hold when it goes.
void FakeService::answerHeld(ConsoleUnit* console) {
    // Runs with mutex_ held by the caller. The results go into the packet before the reply, since
    // the sender may read them as soon as the message is back.
    for (auto it = held_.begin(); it != held_.end();) {
        LinkMessage* message = *it;
        if (message->console != console) {
            ++it;
            continue;
        }
        auto* packet = reinterpret_cast<DosPacket*>(message->argument);
        packet->dp_Res1 = 0;
        packet->dp_Res2 = 0;
        ReplyMsg(&message->message);
        it = held_.erase(it);
    }
}

void FakeService::handle(LinkMessage* message) {
    std::lock_guard lock(mutex_);
    ConsoleUnit* console = message->console;
    // Taken before the switch changes the console. The id and application port are copied, so a
    // record can be checked later without reading the console.
    LinkRecord record{message->command, console, message->argument,
                      message->message.mn_Length == sizeof(LinkMessage), console ? console->consoleId : 0,
                      console ? console->appPort.load() : nullptr, {}};
    switch (message->command) {
    case LINK_OPEN_PAGE:
        message->result = openPageResult;
        if (message->result) console->page = PageObject;
        break;
    case LINK_CLOSE_PAGE:
        answerHeld(console);
        console->page = nullptr;
        break;
    case LINK_SET_MODE:
        console->rawMode = message->argument != 0 ? 1 : 0;
        break;
    case LINK_FLUSH_WRITES:
        // The last node of an Exec list is a marker without a successor, so the walk ends before
        // it. The text is copied because the buffer belongs to the writer.
        for (Node* n = console->pendingWrites.lh_Head; n->ln_Succ; n = n->ln_Succ) {
            auto* packet = reinterpret_cast<DosPacket*>(n->ln_Name);
            record.writes.emplace_back(reinterpret_cast<const char*>(packet->dp_Arg2),
                                       static_cast<size_t>(packet->dp_Arg3));
        }
        // Moving from head to tail keeps the order of the writes. A console is listed in parked_
        // only once, or parkedWrites would count its packets twice.
        if (parkWrites) {
            while (Node* n = RemHead(&console->pendingWrites)) AddTail(&console->heldWrites, n);
            if (std::find(parked_.begin(), parked_.end(), console) == parked_.end()) parked_.push_back(console);
        }
        break;
    case LINK_READ:
    case LINK_WAIT_CHAR:
        // Returns without reaching the reply at the end of this function, as the message stays in
        // held_. A read may still be answered at once if a break count is due.
        records_.push_back(record);
        held_.push_back(message);
        noteChange();
        answerCountIfDue();
        return;
    default:
        break;
    }
    records_.push_back(record);
    noteChange();
    // Holds one message only and then disarms itself. The command has already been recorded and
    // carried out; just the reply is missing, so its sender goes on waiting until release. Reads
    // and character waits return earlier and are not caught here.
    if (message->command == holdCommand_ && message->message.mn_ReplyPort) {
        holdCommand_ = NoCommand;
        heldSync_ = message;
        return;
    }
    // A message without a reply port is left to the receiver, which gives it back to the pool
    // whose pointer travels in ln_Name.
    if (message->message.mn_ReplyPort)
        ReplyMsg(&message->message);
    else
        FreePooled(message->message.mn_Node.ln_Name, message, sizeof(LinkMessage));
}

std::vector<LinkRecord> FakeService::records() {
    std::lock_guard lock(mutex_);
    return records_;
}

std::vector<ULONG> FakeService::commands(const ConsoleUnit* console) {
    std::lock_guard lock(mutex_);
    std::vector<ULONG> out;
    for (const LinkRecord& r : records_)
        if (!console || r.console == console) out.push_back(r.command);
    return out;
}

bool FakeService::waitForRecords(size_t count) {
    return waitUntil([&] {
        std::lock_guard lock(mutex_);
        return records_.size() >= count;
    });
}

void FakeService::holdNext(ULONG command) {
    std::lock_guard lock(mutex_);
    holdCommand_ = command;
}

bool FakeService::waitForHeld() {
    return waitUntil([&] {
        std::lock_guard lock(mutex_);
        return heldSync_ != nullptr;
    });
}

void FakeService::release() {
    std::lock_guard lock(mutex_);
    if (heldSync_) ReplyMsg(&heldSync_->message);
    heldSync_ = nullptr;
}

// Answers the oldest held read, or returns false if there is none. The text is cut to the size the
// reader asked for: "hello" for a read of 3 delivers "hel" and the rest is dropped.
bool FakeService::answerRead(const std::string& text) {
    std::lock_guard lock(mutex_);
    auto it = std::find_if(held_.begin(), held_.end(), [](LinkMessage* m) { return m->command == LINK_READ; });
    if (it == held_.end()) return false;
    auto* packet = reinterpret_cast<DosPacket*>((*it)->argument);
    const size_t n = std::min(text.size(), static_cast<size_t>(packet->dp_Arg3));
    std::memcpy(reinterpret_cast<void*>(packet->dp_Arg2), text.data(), n);
    stamp(packet);
    packet->dp_Res1 = static_cast<SIPTR>(n);
    packet->dp_Res2 = 0;
    ReplyMsg(&(*it)->message);
    held_.erase(it);
    noteChange();
    return true;
}

bool FakeService::answerWait(SIPTR res1) {
    std::lock_guard lock(mutex_);
    auto it = std::find_if(held_.begin(), held_.end(), [](LinkMessage* m) { return m->command == LINK_WAIT_CHAR; });
    if (it == held_.end()) return false;
    auto* packet = reinterpret_cast<DosPacket*>((*it)->argument);
    packet->dp_Res1 = res1;
    packet->dp_Res2 = 0;
    ReplyMsg(&(*it)->message);
    held_.erase(it);
    noteChange();
    return true;
}

// Needs mutex_ held. Only a packet that asked gets the count, and told_ notes which count was last
// given out; toldOnce_ tells a count of 0 already given from none given yet.
void FakeService::stamp(DosPacket* packet) {
    if (packet->dp_Arg4 != CONSOLE_ORDER_ASKED) return;
    packet->dp_Arg4 = CONSOLE_ORDER_GIVEN;
    packet->dp_Arg5 = static_cast<SIPTR>(breaks_);
    told_ = breaks_;
    toldOnce_ = true;
}

void FakeService::answerCountIfDue() {
    auto it = std::find_if(held_.begin(), held_.end(), [](LinkMessage* m) { return m->command == LINK_READ; });
    if (it == held_.end()) return;
    auto* packet = reinterpret_cast<DosPacket*>((*it)->argument);
    // Once a read has been told 0, the next one that asks stays held while breaks_ is 0. breakKey
    // makes it 1, and that read then returns 0 bytes with ERROR_BREAK and the count 1.
    if (packet->dp_Arg4 != CONSOLE_ORDER_ASKED || (toldOnce_ && told_ == breaks_)) return;
    stamp(packet);
    packet->dp_Res1 = 0;
    packet->dp_Res2 = ERROR_BREAK;
    ReplyMsg(&(*it)->message);
    held_.erase(it);
    noteChange();
}

void FakeService::breakKey(Task* task, ULONG signal) {
    std::lock_guard lock(mutex_);
    ++breaks_;
    // The signal goes out before the held read is answered, so the break is already pending when
    // the reader gets its packet back.
    Signal(task, signal);
    answerCountIfDue();
}

size_t FakeService::heldRequests() {
    std::lock_guard lock(mutex_);
    return held_.size();
}

void FakeService::showParkedWrites() {
    std::lock_guard lock(mutex_);
    for (ConsoleUnit* console : parked_)
        while (Node* n = RemHead(&console->heldWrites)) {
            auto* packet = reinterpret_cast<DosPacket*>(n->ln_Name);
            // Reports the full length as written, which completes the write for its sender.
            ReplyPkt(packet, packet->dp_Arg3, 0);
        }
    parked_.clear();
}

size_t FakeService::parkedWrites() {
    std::lock_guard lock(mutex_);
    size_t count = 0;
    for (ConsoleUnit* console : parked_)
        for (Node* n = console->heldWrites.lh_Head; n->ln_Succ; n = n->ln_Succ) ++count;
    return count;
}

void FakeService::noteChange() {
    // Callers hold mutex_. Neither release nor showParkedWrites counts as a change.
    ++changes_;
    changed_.notify_all();
}

std::uint64_t FakeService::changes() {
    std::lock_guard lock(mutex_);
    return changes_;
}

// Take seen from changes() before starting the action: a change that comes before this call then
// makes the numbers differ and it returns at once. False means the deadline passed without one.
bool FakeService::waitForChange(std::uint64_t seen, std::chrono::system_clock::time_point until) {
    std::unique_lock lock(mutex_);
    // On the system clock, as waitUntil: waits on the steady clock hang in
    // sanitizer builds.
    return changed_.wait_until(lock, until, [&] { return changes_ != seen; });
}
