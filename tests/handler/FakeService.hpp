#pragma once

// A scripted stand-in for the program's shell service: a process that owns
// an application port and answers the console handler's link messages from
// a small table, recording each one. READ and WAIT_CHAR messages are held
// until the test answers them; a synchronous command can be held until the
// test releases it.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

#include <dos/dosextens.h>
#include <exec/ports.h>

#include "ConsoleLink.hpp"
#include "support/WaitUntil.hpp"

struct LinkRecord {
    ULONG command = 0;
    ConsoleUnit* console = nullptr;
    IPTR argument = 0;
    bool synchronous = false;        // mn_Length said so
    LONG consoleId = 0;              // at the time of the message
    MsgPort* consoleAppPort = nullptr;
    std::vector<std::string> writes;  // FLUSH_WRITES: the data of the pending writes, in order
};

class FakeService {
public:
    FakeService();
    ~FakeService();
    FakeService(const FakeService&) = delete;
    FakeService& operator=(const FakeService&) = delete;

    MsgPort* port() const { return port_; }
    // "DEVICE:PORT<hex of the port>"; lower- or upper-case digits.
    std::string openName(const std::string& device, bool upperCaseDigits = false) const;

    // What LINK_OPEN_PAGE answers (1: page made).
    std::atomic<LONG> openPageResult{1};
    // LINK_FLUSH_WRITES parks the writes in heldWrites, as a page with a line
    // being typed does.
    std::atomic<bool> parkWrites{false};

    std::vector<LinkRecord> records();
    std::vector<ULONG> commands(const ConsoleUnit* console = nullptr);
    // Waits until that many messages came (false after 5 s).
    bool waitForRecords(size_t count);

    // The next synchronous message of this command is kept until release().
    void holdNext(ULONG command);
    bool waitForHeld();
    void release();

    // Answers the oldest held READ with the text (at most its length), or a
    // wait for a character with res1.
    bool answerRead(const std::string& text);
    bool answerWait(SIPTR res1);
    // A break key as the page sends it: the signal to the task, counted for
    // the READs that ask where breaks stand (dos/consoleorder.h); a held one
    // that asks learns the count at once. The first READ that asks is
    // answered at once too, as the page does.
    void breakKey(Task* task, ULONG signal);
    size_t heldRequests();
    // Answers every parked write with its whole length, as the page does
    // once it shows them.
    void showParkedWrites();
    // Writes parked and not yet shown.
    size_t parkedWrites();

    // Counts each message recorded and each held one answered. A test waits
    // for what the service sees by blocking until the count moves on, rather
    // than by polling it.
    std::uint64_t changes();
    // False when the count was still `seen` at `until`.
    bool waitForChange(std::uint64_t seen, std::chrono::system_clock::time_point until);

private:
    static void serve(FakeService* self);
    void handle(LinkMessage* message);
    void answerHeld(ConsoleUnit* console);
    void noteChange();  // with mutex_ held
    void stamp(DosPacket* packet);  // with mutex_ held
    void answerCountIfDue();        // with mutex_ held

    MsgPort* port_ = nullptr;
    Task* task_ = nullptr;
    BYTE quitBit_ = -1;
    std::atomic<bool> ready_{false}, ended_{false};

    std::mutex mutex_;  // guards what follows
    std::vector<LinkRecord> records_;
    std::deque<LinkMessage*> held_;  // READ and WAIT_CHAR, oldest first
    static constexpr ULONG NoCommand = 0xffffffffu;
    ULONG holdCommand_ = NoCommand;
    LinkMessage* heldSync_ = nullptr;
    std::vector<ConsoleUnit*> parked_;  // each console once
    std::uint64_t changes_ = 0;
    ULONG breaks_ = 0, told_ = 0;
    bool toldOnce_ = false;
    std::condition_variable changed_;
};

// An address in hexadecimal digits, as an open name carries it.
std::string hexOf(const void* address, bool upperCaseDigits = false);
