/*
 * Runs tasks as host threads, each with a TaskRecord that holds its Process and Task structures,
 * and gives them signals to wait for. A thread gets its record from startProcess, or from its
 * first currentTask call if it was started elsewhere. Signal sets bits in tc_SigRecvd and writes
 * the record's eventfd; Wait takes bits out, or polls that eventfd together with the watched
 * descriptors. Lookups by name or address go through the registry, which a finished thread's
 * record leaves before it is deleted.
 */
#include "exec/Tasks.h"
#include "exec/TaskRecord.h"
#include "exec/LivePorts.h"

#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <errno.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <set>
#include <system_error>
#include <pthread.h>
#include <thread>

#include <proto/exec.h>
#include <standin/exec.h>
#include <standin/dos.h>

namespace standin::exec {
namespace {

struct Registry {
    std::mutex mutex;
    std::set<TaskRecord*> records;
};

Registry& registry() {
    static Registry* r = new Registry;  // never destroyed: threads may outlive exit
    return *r;
}

// Guards every task's signal words.
std::mutex& signalMutex() {
    static std::mutex* m = new std::mutex;
    return *m;
}

void (*processExitHook)(struct Process*) = nullptr;

void registerRecord(TaskRecord* record) {
    std::lock_guard lock(registry().mutex);
    registry().records.insert(record);
}

// Under Forbid: a caller that checked a task or its port under Forbid may use
// it until Permit.
void unregisterRecord(TaskRecord* record) {
    // Forbid comes before the registry mutex, as in AOS_IsWaitingOrReadyTask; taking them in
    // opposite orders could deadlock.
    Forbid();
    {
        std::lock_guard lock(registry().mutex);
        registry().records.erase(record);
    }
    Permit();
}

TaskRecord* makeRecord(const std::string& name, bool isProcess) {
    auto* record = new TaskRecord;
    record->name = name;
    Task& task = record->process.pr_Task;
    task.tc_Node.ln_Type = isProcess ? NT_PROCESS : NT_TASK;
    // Points into record->name, so that string must not be changed while the task exists.
    task.tc_Node.ln_Name = record->name.data();
    task.tc_State = TS_RUN;
    task.tc_SigAlloc = SYS_SIGALLOC;
    task.tc_Private = record;
    NewList(&task.tc_MemEntry);
    if (isProcess) {
        MsgPort& port = record->process.pr_MsgPort;
        port.mp_Node.ln_Type = NT_MSGPORT;
        port.mp_Flags = PA_SIGNAL;
        port.mp_SigBit = SIGB_DOS;
        port.mp_SigTask = &task;
        NewList(&port.mp_MsgList);
    }
    return record;
}

thread_local TaskRecord* current = nullptr;

// Ends the record of a thread the stand-in did not start.
struct AdoptedThread {
    TaskRecord* record = nullptr;
    ~AdoptedThread() {
        if (!record) return;
        current = nullptr;
        if (processExitHook && record->process.pr_Task.tc_Node.ln_Type == NT_PROCESS)
            processExitHook(&record->process);
        unregisterRecord(record);
        delete record;
    }
};
// Filled by currentTask on threads it adopts; the destructor at thread exit then ends the record.
// The main thread and those from startProcess leave it empty.
thread_local AdoptedThread adopted;

// On Linux the thread id of the main thread equals the process id.
bool isMainThread() { return static_cast<pid_t>(syscall(SYS_gettid)) == getpid(); }

std::string hostProgramName() {
    return ::program_invocation_short_name ? ::program_invocation_short_name : "main";
}

TaskRecord* mainRecord = nullptr;

}  // namespace

// Non-blocking, so that the loop in Wait that empties the eventfd ends instead of sleeping.
TaskRecord::TaskRecord() { wakeFd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK); }
TaskRecord::~TaskRecord() {
    if (wakeFd >= 0) close(wakeFd);
}

TaskRecord* recordOf(const struct Task* task) {
    return task ? static_cast<TaskRecord*>(task->tc_Private) : nullptr;
}

void setProcessExitHook(void (*hook)(struct Process*)) { processExitHook = hook; }

std::string bstrText(BSTR bstr) {
    if (!bstr) return {};
    // The first byte is the length and the text follows: 3 'a' 'b' 'c' gives "abc". It is read
    // unsigned so that lengths above 127 do not turn negative.
    const auto* p = reinterpret_cast<const unsigned char*>(bstr);
    return std::string(reinterpret_cast<const char*>(p + 1), p[0]);
}

void setCliString(TaskRecord& record, BSTR& field, const std::string& text) {
    // The length must fit one byte, so longer text is cut at 255. Two extra bytes hold the length
    // and a closing zero: "CLI" takes 5 bytes.
    size_t n = std::min<size_t>(text.size(), 255);
    auto storage = std::make_unique<char[]>(n + 2);
    storage[0] = static_cast<char>(n);
    std::memcpy(storage.get() + 1, text.data(), n);
    storage[n + 1] = 0;
    field = reinterpret_cast<BSTR>(storage.get());
    // Moving the unique_ptr leaves the characters where they are, so field stays valid. Replaced
    // strings are kept until the record ends.
    record.cliStrings.push_back(std::move(storage));
}

struct CommandLineInterface* giveCli(struct Process* process) {
    TaskRecord* record = recordOf(&process->pr_Task);
    // A second call returns the existing CLI with its current settings.
    if (!record->cli) {
        record->cli = std::make_unique<CommandLineInterface>();
        CommandLineInterface& cli = *record->cli;
        setCliString(*record, cli.cli_SetName, "");
        setCliString(*record, cli.cli_CommandName, record->name);
        setCliString(*record, cli.cli_Prompt, "%N.%S> ");
        setCliString(*record, cli.cli_CommandFile, "");
        cli.cli_FailLevel = RETURN_ERROR;
        // The field counts longwords, so 64 KB is stored as 16384.
        cli.cli_DefaultStack = 65536 / 4;
    }
    process->pr_CLI = reinterpret_cast<BPTR>(record->cli.get());
    return record->cli.get();
}

struct Task* currentTask() {
    // Threads from startProcess have set current before their body runs, so this branch adopts
    // foreign threads. The main thread also gets a CLI, and its record is never handed over for
    // deletion.
    if (!current) {
        bool main = isMainThread();
        TaskRecord* record = makeRecord(main ? hostProgramName() : "thread", true);
        record->hostStreams = true;
        if (main) {
            giveCli(&record->process);
            mainRecord = record;  // kept for the whole run: static destructors may ask for it
        } else {
            adopted.record = record;
        }
        registerRecord(record);
        current = record;
    }
    return &current->process.pr_Task;
}

struct Process* currentProcess() {
    Task* task = currentTask();
    return task->tc_Node.ln_Type == NT_PROCESS ? reinterpret_cast<Process*>(task) : nullptr;
}

struct Task* mainTask() {
    // Only the main thread can create the main record. Asked from another thread before that, the
    // function returns null.
    if (!mainRecord && isMainThread()) currentTask();
    return mainRecord ? &mainRecord->process.pr_Task : nullptr;
}

// The new thread owns the record and deletes it when body returns, possibly before the caller has
// looked at the returned pointer. A caller that may outlast the task should hold Forbid and check
// taskAlive before using it.
struct Process* startProcess(const std::string& name, std::function<void()> body, bool withCli, bool isProcess,
                             std::function<void(struct Process*)> prepare, std::size_t stackSize) {
    TaskRecord* record = makeRecord(name, isProcess);
    if (withCli && isProcess) giveCli(&record->process);
    // Runs on the caller's thread before the record is registered, so no lookup can find a
    // half-prepared process.
    if (prepare) prepare(&record->process);
    registerRecord(record);
    auto run = [record, body = std::move(body)] {
        current = record;
        body();
        current = nullptr;
        if (processExitHook && record->process.pr_Task.tc_Node.ln_Type == NT_PROCESS)
            processExitHook(&record->process);
        unregisterRecord(record);
        delete record;
    };
    // Zero means the host's default stack size.
    if (stackSize == 0) {
        std::thread(std::move(run)).detach();
        return &record->process;
    }
    // std::thread cannot be given a stack size: a detached POSIX thread can.
    using Run = decltype(run);
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_attr_setstacksize(&attributes, stackSize);
    pthread_attr_setdetachstate(&attributes, PTHREAD_CREATE_DETACHED);
    // The callable travels through a void pointer: the new thread takes ownership of it, or this
    // function deletes it when no thread was created.
    auto* owned = new Run(std::move(run));
    pthread_t thread;
    const int failed = pthread_create(
        &thread, &attributes,
        [](void* argument) -> void* {
            std::unique_ptr<Run> self(static_cast<Run*>(argument));
            (*self)();
            return nullptr;
        },
        owned);
    pthread_attr_destroy(&attributes);
    if (failed != 0) {
        delete owned;
        throw std::system_error(failed, std::generic_category(), "pthread_create");
    }
    return &record->process;
}

void watchFd(struct Task* task, int fd, ULONG signals, short events) {
    std::lock_guard lock(signalMutex());
    TaskRecord* record = recordOf(task);
    auto& w = record->watched;
    // A descriptor has one watch per task, so a new call replaces its signals and events.
    w.erase(std::remove_if(w.begin(), w.end(), [fd](const TaskRecord::Watch& x) { return x.fd == fd; }), w.end());
    w.push_back({fd, signals, events});
    // Wakes a Wait that is already polling, so that it builds its descriptor list again with this
    // watch in it.
    uint64_t one = 1;
    [[maybe_unused]] auto n = write(record->wakeFd, &one, sizeof one);
}

void setWaitSource(struct Task* task, WaitSource source) {
    TaskRecord* record = recordOf(task);
    // A source without signals removes the current one. Wait keeps its own shared pointer, so a
    // source replaced during its callbacks lives until they are done.
    record->waitSource = source.signals ? std::make_shared<WaitSource>(std::move(source)) : nullptr;
}

void unwatchFd(struct Task* task, int fd) {
    std::lock_guard lock(signalMutex());
    auto& w = recordOf(task)->watched;
    w.erase(std::remove_if(w.begin(), w.end(), [fd](const TaskRecord::Watch& x) { return x.fd == fd; }), w.end());
}

namespace {
int breakPipe[2] = {-1, -1};
// A signal handler may only make async-signal-safe calls. write is one, but Signal locks a mutex,
// so a separate thread reads the pipe and calls Signal.
void onSigint(int) {
    char c = 1;
    [[maybe_unused]] auto n = write(breakPipe[1], &c, 1);
}
}  // namespace

void installBreakHandler() {
    Task* main = mainTask();
    // An open pipe means the handler was set up before, so repeated calls do nothing.
    if (!main || breakPipe[0] >= 0) return;
    if (pipe2(breakPipe, O_CLOEXEC) != 0) return;
    std::thread([main] {
        char c;
        while (read(breakPipe[0], &c, 1) > 0 || errno == EINTR) Signal(main, SIGBREAKF_CTRL_C);
    }).detach();
    // Installed last, when the pipe the handler writes to exists.
    struct sigaction sa{};
    sa.sa_handler = onSigint;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    sigaction(SIGINT, &sa, nullptr);
}

bool isProcessPort(const struct MsgPort* port) {
    std::lock_guard lock(registry().mutex);
    // The port is compared by address and never read, so a pointer to a port that is gone may be
    // passed.
    for (TaskRecord* r : registry().records)
        if (r->process.pr_Task.tc_Node.ln_Type == NT_PROCESS && &r->process.pr_MsgPort == port) return true;
    return false;
}

}  // namespace standin::exec

BOOL AOS_IsWaitingOrReadyTask(struct Task* task) {
    if (!task) return FALSE;
    Forbid();
    bool found = false;
    // The caller is running, neither waiting nor ready, so it gets FALSE, as does the Workbench
    // record, which has no thread.
    if (task != standin::exec::currentTask()) {
        std::lock_guard lock(standin::exec::registry().mutex);
        for (standin::exec::TaskRecord* r : standin::exec::registry().records)
            if (&r->process.pr_Task == task && r->thread) found = true;
    }
    Permit();
    return found ? TRUE : FALSE;
}

using standin::exec::recordOf;
using standin::exec::TaskRecord;

namespace {
standin::exec::TaskRecord* workbenchRecord() {
    static TaskRecord* record = [] {
        // Built like a thread's record but never runs: FindTask("Workbench")
        // finds it, and its CLI can be borrowed.
        auto* r = new TaskRecord;
        r->name = "Workbench";
        r->thread = false;
        Task& task = r->process.pr_Task;
        task.tc_Node.ln_Type = NT_PROCESS;
        task.tc_Node.ln_Name = r->name.data();
        task.tc_State = TS_WAIT;
        task.tc_SigAlloc = SYS_SIGALLOC;
        task.tc_Private = r;
        NewList(&task.tc_MemEntry);
        MsgPort& port = r->process.pr_MsgPort;
        port.mp_Node.ln_Type = NT_MSGPORT;
        // No thread waits behind this port, so messages are queued without a signal.
        port.mp_Flags = PA_IGNORE;
        port.mp_SigTask = &task;
        NewList(&port.mp_MsgList);
        standin::exec::giveCli(&r->process);
        std::lock_guard lock(standin::exec::registry().mutex);
        standin::exec::registry().records.insert(r);
        return r;
    }();
    return record;
}
}  // namespace

struct Process* standin::workbenchProcess() { return &workbenchRecord()->process; }

bool standin::taskAlive(const struct Task* task) {
    // Must come before the lock: the first call inserts the record under the same mutex, which is
    // not recursive.
    workbenchRecord();
    std::lock_guard lock(standin::exec::registry().mutex);
    for (TaskRecord* r : standin::exec::registry().records)
        if (&r->process.pr_Task == task) return true;
    return false;
}

struct Task* FindTask(CONST_STRPTR name) {
    if (!name) return standin::exec::currentTask();
    workbenchRecord();
    std::lock_guard lock(standin::exec::registry().mutex);
    // The set is ordered by address, so of several tasks with one name the record at the lowest
    // address is found.
    for (TaskRecord* r : standin::exec::registry().records)
        if (r->name == name) return &r->process.pr_Task;
    return nullptr;
}

BYTE AllocSignal(LONG signalNum) {
    Task* task = FindTask(nullptr);
    std::lock_guard lock(standin::exec::signalMutex());
    // A number from 0 to 31 asks for exactly that bit and fails if it is taken. Anything else,
    // usually -1, searches from 31 down to 16, so a new task gets 31 and then 30; the low 16 are
    // never handed out by the search.
    if (signalNum >= 0 && signalNum < 32) {
        ULONG bit = 1UL << signalNum;
        if (task->tc_SigAlloc & bit) return -1;
        task->tc_SigAlloc |= bit;
        // Drops a signal left from the bit's previous use, which would otherwise end the first
        // Wait at once.
        task->tc_SigRecvd &= ~bit;
        return static_cast<BYTE>(signalNum);
    }
    for (int i = 31; i >= 16; --i) {
        ULONG bit = 1UL << i;
        if (!(task->tc_SigAlloc & bit)) {
            task->tc_SigAlloc |= bit;
            task->tc_SigRecvd &= ~bit;
            return static_cast<BYTE>(i);
        }
    }
    return -1;
}

void FreeSignal(LONG signalNum) {
    if (signalNum < 0 || signalNum > 31) return;
    Task* task = FindTask(nullptr);
    std::lock_guard lock(standin::exec::signalMutex());
    task->tc_SigAlloc &= ~(1UL << signalNum);
}

void Signal(struct Task* task, ULONG signals) {
    if (!task) return;
    std::lock_guard lock(standin::exec::signalMutex());
    // The bit is set before the eventfd is written. If the task is not polling yet, the eventfd
    // stays readable and its next poll returns at once, so no wake-up is lost.
    task->tc_SigRecvd |= signals;
    TaskRecord* record = recordOf(task);
    if (record && record->wakeFd >= 0) {
        uint64_t one = 1;
        [[maybe_unused]] auto n = write(record->wakeFd, &one, sizeof one);
    }
}

ULONG SetSignal(ULONG newSignals, ULONG signalSet) {
    Task* task = FindTask(nullptr);
    std::lock_guard lock(standin::exec::signalMutex());
    ULONG old = task->tc_SigRecvd;
    // Changes only the bits in signalSet: with 0x5000 pending, SetSignal(0, 0x1000) leaves 0x4000
    // and returns 0x5000. SetSignal(0, 0) just reads.
    task->tc_SigRecvd = (old & ~signalSet) | (newSignals & signalSet);
    return old;
}

ULONG Wait(ULONG signalSet) {
    if (signalSet == 0) return 0;
    Task* task = FindTask(nullptr);
    TaskRecord* record = recordOf(task);
    // -1 means Forbid has not been released yet in this call; a depth above zero must be restored
    // before returning.
    int forbidDepth = -1;
    for (;;) {
        std::vector<pollfd> fds;
        std::vector<ULONG> bits;
        {
            std::lock_guard lock(standin::exec::signalMutex());
            ULONG got = task->tc_SigRecvd & signalSet;
            if (got) {
                // Only the bits asked for are consumed: with 0x3000 pending, Wait(0x1000) returns
                // 0x1000 and leaves 0x2000 for later.
                task->tc_SigRecvd &= ~got;
                task->tc_SigWait = 0;
                task->tc_State = TS_RUN;
                if (forbidDepth > 0) standin::exec::reacquireForbid(forbidDepth);
                return got;
            }
            task->tc_SigWait = signalSet;
            task->tc_State = TS_WAIT;
            // The eventfd is always entry 0, so the watch at fds[i] has its signals in bits[i -
            // 1].
            fds.push_back({record->wakeFd, POLLIN, 0});
            for (const auto& watch : record->watched)
                if (watch.signals & signalSet) {
                    fds.push_back({watch.fd, watch.events, 0});
                    bits.push_back(watch.signals);
                }
        }
        // The task's own event source (the desktop's loop) adds its
        // descriptors after the watched ones, and its time-out.
        std::shared_ptr<standin::exec::WaitSource> source = record->waitSource;
        if (source && !(source->signals & signalSet)) source.reset();
        // Entries from this index on were added by the source's prepare and are handed back to its
        // check.
        const size_t ownFds = fds.size();
        int timeout = -1;
        if (source && source->prepare) source->prepare(fds, timeout);
        // Waiting breaks a Forbid, as on the platform.
        if (forbidDepth < 0) forbidDepth = standin::exec::releaseForbidFully();
        // With a time-out of 0 poll is skipped: the watched entries keep their zero revents, and
        // check is told that time ran out.
        int n = timeout == 0 ? 0 : poll(fds.data(), fds.size(), timeout);
        if (n < 0 && errno != EINTR) continue;
        uint64_t value;
        // Emptied before the loop tests tc_SigRecvd again. A Signal before this point has already
        // set its bit, and one after it makes the eventfd readable again.
        while (read(record->wakeFd, &value, sizeof value) > 0) {
        }
        ULONG raised = 0;
        // poll reports POLLHUP and POLLERR unasked; counting them lets a closed or failed
        // descriptor wake the task too.
        for (size_t i = 1; i < ownFds; ++i)
            if (fds[i].revents & (fds[i].events | POLLHUP | POLLERR)) raised |= bits[i - 1];
        if (source && source->check)
            raised |= source->check(fds.data() + ownFds, fds.size() - ownFds, n == 0);
        if (raised) {
            std::lock_guard lock(standin::exec::signalMutex());
            // Descriptor events become ordinary signals, which the top of the loop collects
            // together with those sent by Signal.
            task->tc_SigRecvd |= raised;
        }
    }
}

BYTE SetTaskPri(struct Task* task, LONG priority) {
    if (!task) return 0;
    BYTE old = task->tc_Node.ln_Pri;
    // Only recorded in the node; the host's scheduling does not change.
    task->tc_Node.ln_Pri = static_cast<BYTE>(priority);
    return old;
}

struct Task* CreateTask(CONST_STRPTR name, LONG pri, APTR initPC, ULONG) {
    if (!initPC) return nullptr;
    auto entry = reinterpret_cast<void (*)()>(initPC);
    (void)pri;  // recorded nowhere: host threads have no priorities here
    // Started as a plain task, so currentProcess returns null inside it. The stack size argument
    // is ignored and the host's default applies.
    Process* p = standin::exec::startProcess(name ? name : "task", [entry] { entry(); }, false, false);
    return &p->pr_Task;
}

void DeleteTask(struct Task*) {
    // Threads end by returning from their code; there is no way to kill one.
}
