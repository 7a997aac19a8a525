/*
 * Runs a test body as a scripted step inside a whole-program run, with a console service and its
 * mounted device around it. Clients run as processes of their own, while the step drains the
 * service's signals between looks at their progress. The constructor mounts, creates the service
 * and shows the shell tab; end() takes this down in a fixed order. Results leave the run as
 * printed lines, which expectClean searches for word for word, so the texts printed here and
 * looked for there must change together.
 */
#include "ServiceBench.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <sstream>
#include <iostream>
#include <thread>

#include <clib/alib_protos.h>
#include <dos/dostags.h>
#include <libraries/mui.h>
#include <proto/dos.h>
#include <proto/exec.h>
#include <proto/intuition.h>
#include <standin/dos.h>
#include <standin/driver.h>
#include <standin/inspector.h>
#include <standin/script.h>
#include <standin/tasks.h>

#include "Components/WindowIds.hpp"
#include "Shell/ShellPage.hpp"
#include "support/PacedClock.hpp"
#include "support/ProgramWorld.hpp"
#include "support/WaitUntil.hpp"

namespace {

// Only the yes or no leaves this function, because an entry of the list may be used only while the
// list is locked.
bool deviceMounted() {
    struct DosList* list = LockDosList(LDF_DEVICES | LDF_READ);
    const bool found = FindDosEntry(list, "skelda", LDF_DEVICES) != nullptr;
    UnLockDosList(LDF_DEVICES | LDF_READ);
    return found;
}

LONG runCommand(const char* line) { return SystemTagList(line, nullptr); }

}  // namespace

ServiceBench::ServiceBench(Object* application) : app(application) {
    // Handler processes end with their last console, so that the step can
    // see them gone.
    standin::setHandlerReleaseTicks(0);
    // mounted_ is set only if the mount happened here, so that end() does not dismount a device
    // that was there before.
    if (!deviceMounted()) {
        runCommand("mount skelda/SKELDA");
        mounted_ = deviceMounted();
        BENCH_CHECK(*this, mounted_);
    }
    port = ShellService_Create();
    BENCH_CHECK(*this, port != nullptr);
    // A call with no signals gives the mask to watch. Without it mask_ would stay 0 and pump()
    // would never pick up a signal.
    if (port) mask_ = ShellService_HandleSignals(port, 0);
    // The shell tab shown, so that the pages' gadgets can be typed into.
    const sim::Inspector inspector;
    const std::vector<Object*> panel = inspector.byUserData(app, WindowIds::BottomPanel.id);
    // The size is tested first, so front() is not reached on an empty result.
    BENCH_CHECK(*this, panel.size() == 1 && sim::Driver().clickTab(panel.front(), 1));
}

// A body left early by ASSERT_BENCH still gets the full shutdown; one that called end() itself
// does not get it twice.
ServiceBench::~ServiceBench() {
    if (!ended_) end();
}

bool ServiceBench::check(bool ok, const std::string& what, const char* file, int line) {
    if (ok) return true;
    ++failures;
    std::cout << "check failed: " << file << ":" << line << ": " << what << std::endl;
    return false;
}

// The address is written in hex without a prefix: a port at 0x1a2b gives "skelda:PORT1a2b".
std::string ServiceBench::openName() const {
    std::ostringstream name;
    name << "skelda:PORT" << std::hex << reinterpret_cast<uintptr_t>(port);
    return name.str();
}

void ServiceBench::pump() {
    if (!port) return;
    // The bits are cleared before the ports are drained. A message that arrives during the drain
    // sets its bit again and is seen by the next pump; clearing afterwards could lose it.
    const ULONG received = SetSignal(0, mask_) & mask_;
    mask_ = ShellService_HandleSignals(port, received);
}

// Each round drains, then tests the condition, and only then the time, so even a limit of 0 gets
// one drain and one test.
bool ServiceBench::pumpUntil(const std::function<bool()>& done, int milliseconds) {
    // Counted at the pace the machine runs this thread: a stretch in which
    // it ran nothing of the test does not spend the limit.
    constexpr std::chrono::milliseconds Pause(1);
    PacedClock clock;
    const auto end = clock.now() + std::chrono::milliseconds(milliseconds);
    for (;;) {
        pump();
        if (done()) return true;
        clock.turn();
        if (clock.now() > end) return false;
        std::this_thread::sleep_for(Pause);
    }
}

std::shared_ptr<Client> ServiceBench::start(const std::string& name, std::function<void(Client&)> body) {
    // The record is shared by the caller and the process, so it lives until the later of the two
    // lets go.
    auto record = std::make_shared<Client>();
    Process* process = standin::exec::startProcess(name, [record, body = std::move(body)] {
        body(*record);
        record->done = true;
    }, false);
    BENCH_CHECK(*this, process != nullptr);
    // Without a process nobody else would set done, and finish() would wait out its whole limit.
    if (!process) record->done = true;
    return record;
}

Object* ServiceBench::shellGroup() const {
    const std::vector<Object*> found = sim::Inspector().byUserData(app, WindowIds::CliGroup.id);
    return found.empty() ? nullptr : found.front();
}

std::vector<Object*> ServiceBench::pages() const {
    Object* group = shellGroup();
    return group ? sim::Inspector().children(group) : std::vector<Object*>{};
}

Object* ServiceBench::terminalOf(Object* page) {
    IPTR terminal = 0;
    GetAttr(MUIA_Page_Terminal, page, &terminal);
    return reinterpret_cast<Object*>(terminal);
}

// An exec list ends at the node without a successor, which is part of the list header, so an empty
// list counts as 0.
LONG ServiceBench::freeTimerRequests() const {
    LONG count = 0;
    for (MinNode* node = service()->freeTimerRequests.mlh_Head; node->mln_Succ; node = node->mln_Succ) ++count;
    return count;
}

// The order matters: the handler processes must be gone before the service they send to is
// destroyed, and the device is dismounted last. The first wait does not pump, so the consoles must
// already be closed and served. Clearing port turns later pumps into no-ops.
void ServiceBench::end() {
    ended_ = true;
    BENCH_CHECK(*this, waitUntil([] { return FindTask("SKELDA") == nullptr; }));
    BENCH_CHECK(*this, pages().empty());
    if (port) BENCH_CHECK(*this, ShellService_Destroy(port) == 1);
    port = nullptr;
    if (mounted_) BENCH_CHECK(*this, runCommand("assign skelda: dismount") == 0);
    std::cout << "bench ended, failures " << failures << std::endl;
}

namespace client {

// The answer comes to the calling process's own port, so this must run in the client that will
// collect it. The packet stays the caller's, to be freed after its reply.
DosPacket* send(BPTR file, LONG type, SIPTR arg1, SIPTR arg2, SIPTR arg3) {
    auto* handle = reinterpret_cast<FileHandle*>(BADDR(file));
    auto* packet = static_cast<DosPacket*>(AllocDosObject(DOS_STDPKT, nullptr));
    packet->dp_Type = type;
    packet->dp_Arg1 = arg1;
    packet->dp_Arg2 = arg2;
    packet->dp_Arg3 = arg3;
    SendPkt(packet, handle->fh_Type, &reinterpret_cast<Process*>(FindTask(nullptr))->pr_MsgPort);
    return packet;
}

// The text is passed by pointer, without its terminating zero in the length, and must stay valid
// until the reply.
DosPacket* sendWrite(BPTR file, const char* text) {
    auto* handle = reinterpret_cast<FileHandle*>(BADDR(file));
    return send(file, ACTION_WRITE, static_cast<SIPTR>(handle->fh_Args), reinterpret_cast<SIPTR>(text),
                static_cast<SIPTR>(std::strlen(text)));
}

// WaitPort leaves the message queued and GetMsg takes it; the packet hangs on the message's name
// field. Ordinary dos calls take their answers at the same port, so collect all outstanding
// packets before making one.
DosPacket* reply() {
    MsgPort* own = &reinterpret_cast<Process*>(FindTask(nullptr))->pr_MsgPort;
    WaitPort(own);
    return reinterpret_cast<DosPacket*>(GetMsg(own)->mn_Node.ln_Name);
}

void free(DosPacket* packet) { FreeDosObject(DOS_STDPKT, packet); }

}  // namespace client

sim::ProgramResult runBench(const std::function<void(ServiceBench&)>& body) {
    ProgramWorld world;
    sim::ProgramOptions options = world.options();
    // The handler's drawer without the start-up script: the program's own
    // first shell does not start ("newshell" refuses a missing script), so
    // the bench's consoles are the only ones.
    TemporaryDirectory current;
    // The constructor's mount command names this file relative to the run's current directory.
    current.write("skelda/SKELDA", "Handler = " + platformPathOf(std::string(QUILLMERE_PROGRAM_DIR) +
                                                                  "/skelda/skelda-handler.so") + "\n");
    options.currentDirectory = current.path();
    sim::Script script;
    script.act("service bench", [&body](Object* app) {
        {
            ServiceBench bench(app);
            if (bench.port) body(bench);
        }
        // Printed after the inner block has destroyed the bench, so this line shows that the
        // shutdown was also reached.
        std::cout << "bench done" << std::endl;
        return sim::Result::done();
    });
    return sim::runProgram(options, std::move(script));
}

void expectClean(const sim::ProgramResult& run) {
    EXPECT_NE(run.standardOutput.find("bench done"), std::string::npos) << run.standardOutput << run.standardError;
    EXPECT_NE(run.standardOutput.find("bench ended, failures 0"), std::string::npos)
        << run.standardOutput << run.standardError;
    EXPECT_EQ(run.exitStatus, 0) << run.standardError;
    EXPECT_EQ(run.signal, 0);
    // gtest evaluates the streamed part only on failure, so front() is not called on an empty
    // list.
    EXPECT_TRUE(run.failedChecks.empty()) << run.failedChecks.front();
    // A sanitizer's report inside the run goes to its error stream.
    for (const char* report : {"ThreadSanitizer", "AddressSanitizer", "runtime error:"})
        EXPECT_EQ(run.standardError.find(report), std::string::npos) << run.standardError;
    for (const sim::ProtocolError& error : run.protocolErrors) ADD_FAILURE() << error.kind << ": " << error.message;
}
