#pragma once

// The shell service with the real console handler, inside a whole-program
// run: the program's own application and main window (whose bottom panel
// holds the "CliG" group), one scripted step on the program's task that
// makes a service, mounts the handler's device from the run's current
// directory when it is missing, and drives consoles from stand-in client
// processes while it drains the service as the run loop does.
//
// A step cannot report through gtest (the run is a process of its own), so
// its checks print "check failed" lines; runBench returns the run for the
// test to judge with expectClean.

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <dos/dosextens.h>
#include <exec/ports.h>
#include <intuition/classusr.h>
#include <standin/program.h>

#include "ConsoleLink.hpp"
#include "Shell/ShellService.hpp"

// A stand-in process that runs its body once; the body publishes what it
// did through the atomics, which the step reads.
struct Client {
    std::atomic<int> stage{0};
    std::atomic<bool> done{false};
    std::atomic<ConsoleUnit*> console{nullptr};
    std::atomic<LONG> result{0};
    std::string text;  // written before the stage that announces it
};

class ServiceBench {
public:
    explicit ServiceBench(Object* app);
    ~ServiceBench();
    ServiceBench(const ServiceBench&) = delete;
    ServiceBench& operator=(const ServiceBench&) = delete;

    // Prints a failed check; returns ok.
    bool check(bool ok, const std::string& what, const char* file, int line);

    Object* app;
    MsgPort* port = nullptr;  // the service's main port
    ShellService* service() const { return reinterpret_cast<ShellService*>(port->mp_Node.ln_Name); }
    // "skelda:PORT<hex of the port>"
    std::string openName() const;

    // One drain as the run loop does it: the signals the service's ports
    // received, taken and cleared, handed over.
    void pump();
    // Drains until the condition holds; false after the time.
    bool pumpUntil(const std::function<bool()>& done, int milliseconds = 5000);

    // Starts a client process; its body gets the client record.
    std::shared_ptr<Client> start(const std::string& name, std::function<void(Client&)> body);
    // Drains until the client has ended.
    bool finish(Client& client) { return pumpUntil([&] { return client.done.load(); }); }

    // The "CliG" group and the pages in it.
    Object* shellGroup() const;
    std::vector<Object*> pages() const;
    static Object* terminalOf(Object* page);
    LONG freeTimerRequests() const;

    // Ends the service (checked to give 1) and, when this step mounted the
    // device, dismounts it; every handler process must have ended first.
    void end();

    int failures = 0;

private:
    ULONG mask_ = 0;
    bool mounted_ = false;
    bool ended_ = false;
};

#define BENCH_CHECK(bench, condition) (bench).check((condition), #condition, __FILE__, __LINE__)
// Leaves the body when the condition does not hold.
#define ASSERT_BENCH(bench, condition)                                          \
    do {                                                                        \
        if (!(bench).check((condition), #condition, __FILE__, __LINE__)) return; \
    } while (false)

// Client helpers, called in a client's body.
namespace client {
// Sends a packet on the handle without waiting for it.
DosPacket* send(BPTR file, LONG type, SIPTR arg1, SIPTR arg2 = 0, SIPTR arg3 = 0);
DosPacket* sendWrite(BPTR file, const char* text);
// The next packet back at the process's port (waits).
DosPacket* reply();
void free(DosPacket* packet);
}  // namespace client

// One whole-program run whose only step is the body, in a current
// directory holding skelda/ (the program's own directory).
sim::ProgramResult runBench(const std::function<void(ServiceBench&)>& body);
// The step ran to its end, every check held, the run ended with 0 and the
// stand-in saw no protocol error.
void expectClean(const sim::ProgramResult& run);
