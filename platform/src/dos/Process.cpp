/*
 * Starts processes and cleans up after them, and provides the per-process DOS calls for error
 * codes, fault texts, DOS objects, console port and time. CreateNewProc reads the tags, fills gaps
 * from the parent process or with NIL: streams, and hands startProcess the code to run and a setup
 * step that records who owns what. processExit, installed as a hook by a static object, later uses
 * those ownership flags to close streams and unlock the directory. The other calls mostly work on
 * the current process's fields; error codes fall back to a thread-local value for plain tasks.
 */
#include "dos/DosInternal.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <future>
#include <thread>

#include <proto/dos.h>
#include <proto/exec.h>
#include "exec/Failures.h"
#include "exec/Tasks.h"
#include "exec/TaskRecord.h"
#include "dos/handler/HandlerDevices.h"
#include "dos/handler/Packets.h"

namespace standin::dos {
namespace {

thread_local LONG taskIoErr = 0;  // for plain tasks, which have no pr_Result2

// What a process's end gives back: the streams it was told to close and the
// directory locks it owns.
void processExit(struct Process* process) {
    auto* record = standin::exec::recordOf(&process->pr_Task);
    // The exit code runs first, while the streams and the current directory can still be used.
    if (process->pr_ExitCode) process->pr_ExitCode();
    if (record->closeInput && process->pr_CIS) Close(process->pr_CIS);
    if (record->closeOutput && process->pr_COS) Close(process->pr_COS);
    if (record->closeError && process->pr_CES) Close(process->pr_CES);
    // Cleared whether closed here or not, so nothing that runs later finds a handle that may be
    // gone.
    process->pr_CIS = process->pr_COS = process->pr_CES = 0;
    if (record->ownsCurrentDir && process->pr_CurrentDir) UnLock(process->pr_CurrentDir);
    process->pr_CurrentDir = 0;
    checkProcessEnd(process);
}

// Building the static object registers processExit, so no explicit set-up call is needed.
struct ExitHookInstaller {
    ExitHookInstaller() { standin::exec::setProcessExitHook(processExit); }
} installer;

}  // namespace

// Must choose the same place as processIoErr, or a plain task would not read back the code it set.
void setProcessIoErr(LONG code) {
    if (Process* p = standin::exec::currentProcess())
        p->pr_Result2 = code;
    else
        taskIoErr = code;
}

LONG processIoErr() {
    if (Process* p = standin::exec::currentProcess()) return p->pr_Result2;
    return taskIoErr;
}

}  // namespace standin::dos

using namespace standin::dos;

LONG IoErr(void) { return processIoErr(); }

LONG SetIoErr(LONG result) {
    // Read before the write, since both use the same field.
    LONG old = processIoErr();
    setProcessIoErr(result);
    return old;
}

namespace {
// Returns a string literal, which the caller must not free, or null for a code not in the list;
// Fault then prints the number instead.
const char* faultText(LONG code) {
    switch (code) {
        case ERROR_NO_FREE_STORE: return "not enough memory available";
        case ERROR_OBJECT_IN_USE: return "object is in use";
        case ERROR_OBJECT_EXISTS: return "object already exists";
        case ERROR_DIR_NOT_FOUND: return "directory not found";
        case ERROR_OBJECT_NOT_FOUND: return "object not found";
        case ERROR_ACTION_NOT_KNOWN: return "packet request type unknown";
        case ERROR_INVALID_COMPONENT_NAME: return "invalid component name";
        case ERROR_INVALID_LOCK: return "invalid object lock";
        case ERROR_OBJECT_WRONG_TYPE: return "object is not of required type";
        case ERROR_IS_SOFT_LINK: return "object is soft link";
        case ERROR_DISK_WRITE_PROTECTED: return "disk is write-protected";
        case ERROR_RENAME_ACROSS_DEVICES: return "rename across devices attempted";
        case ERROR_DIRECTORY_NOT_EMPTY: return "directory not empty";
        case ERROR_DEVICE_NOT_MOUNTED: return "device (or volume) is not mounted";
        case ERROR_SEEK_ERROR: return "seek failure";
        case ERROR_DISK_FULL: return "disk is full";
        case ERROR_DELETE_PROTECTED: return "file is protected from deletion";
        case ERROR_WRITE_PROTECTED: return "file is write protected";
        case ERROR_READ_PROTECTED: return "file is read protected";
        case ERROR_NO_MORE_ENTRIES: return "no more entries in directory";
        case ERROR_LINE_TOO_LONG: return "line is too long";
        case ERROR_BAD_NUMBER: return "bad number";
        case ERROR_BAD_TEMPLATE: return "bad template";
        case ERROR_REQUIRED_ARG_MISSING: return "required argument missing";
        case ERROR_NOT_IMPLEMENTED: return "function not implemented";
        case ERROR_BREAK: return "***Break";
        default: return nullptr;
    }
}
}  // namespace

// Writes "header: text", or the text alone when header is null, and returns the number of
// characters stored without the final zero.
LONG Fault(LONG code, CONST_STRPTR header, STRPTR buffer, LONG length) {
    if (!buffer || length <= 0) return 0;
    char number[32];
    const char* text = faultText(code);
    if (!text) {
        std::snprintf(number, sizeof number, "Error %ld", static_cast<long>(code));
        text = number;
    }
    int n = header ? std::snprintf(buffer, static_cast<size_t>(length), "%s: %s", header, text)
                   : std::snprintf(buffer, static_cast<size_t>(length), "%s", text);
    // snprintf returns the length the full text would have, so it is capped at what fits. With
    // length 8, header "Copy" and "disk is full", the full text has 18 characters; the buffer gets
    // "Copy: d" and the result is 7.
    return n < 0 ? 0 : std::min<LONG>(n, length - 1);
}

LONG PrintFault(LONG code, CONST_STRPTR header) {
    char text[256];
    Fault(code, header, text, sizeof text);
    FPuts(ErrorOutput(), text);
    FPuts(ErrorOutput(), "\n");
    // The result tells whether there was an error code, not whether the output worked.
    return code ? DOSTRUE : DOSFALSE;
}

// Returns a zeroed object that must go back through FreeDosObject with the same type. The tag list
// is not read.
APTR AllocDosObject(ULONG type, const struct TagItem*) {
    if (standin::detail::shouldFail(standin::Failure::DosObject)) {
        setIoErr(ERROR_NO_FREE_STORE);
        return nullptr;
    }
    size_t size;
    switch (type) {
        case DOS_FILEHANDLE: size = sizeof(FileHandle); break;
        case DOS_EXALLCONTROL: size = sizeof(ExAllControl); break;
        case DOS_FIB: size = sizeof(FileInfoBlock); break;
        case DOS_STDPKT: {
            // The caller gets the packet inside this larger block, not the start of the block,
            // which is why FreeDosObject treats this type separately.
            auto* sp = static_cast<StandardPacket*>(AllocVec(sizeof(StandardPacket), MEMF_CLEAR));
            if (!sp) return nullptr;
            // The message and the packet point at each other.
            sp->sp_Msg.mn_Node.ln_Name = reinterpret_cast<char*>(&sp->sp_Pkt);
            sp->sp_Pkt.dp_Link = &sp->sp_Msg;
            return &sp->sp_Pkt;
        }
        case DOS_CLI: size = sizeof(CommandLineInterface); break;
        default: setIoErr(ERROR_BAD_NUMBER); return nullptr;
    }
    APTR object = AllocVec(static_cast<ULONG>(size), MEMF_CLEAR);
    if (!object) setIoErr(ERROR_NO_FREE_STORE);
    return object;
}

void FreeDosObject(ULONG type, APTR object) {
    if (!object) return;
    if (type == DOS_STDPKT) {
        auto* packet = static_cast<DosPacket*>(object);
        // dp_Link leads back to the message at the start of the block from AllocDosObject. It must
        // still hold that address here, so a packet whose link was redirected has to have it
        // restored before it is freed.
        FreeVec(packet->dp_Link);
        return;
    }
    FreeVec(object);
}

// Null for a plain task, which has no process structure to look in.
struct CommandLineInterface* Cli(void) {
    Process* p = standin::exec::currentProcess();
    return p ? reinterpret_cast<CommandLineInterface*>(BADDR(p->pr_CLI)) : nullptr;
}

// Works in stages: read the tags, find the entry, fill in what was not given, then start the
// process. Failures before the start return null with IoErr set, and a segment acquired by then is
// released again.
struct Process* CreateNewProc(const struct TagItem* tags) {
    void (*entry)() = nullptr;
    std::string name = "New Process";
    BPTR input = 0, output = 0, error = 0, currentDir = 0, homeDir = 0;
    // These tell a value given as zero from one not given: NP_Input with 0 leaves the process
    // without input, while no NP_Input opens NIL:.
    bool haveInput = false, haveOutput = false, haveError = false, haveCurrentDir = false, haveHomeDir = false;
    bool closeInput = true, closeOutput = true, closeError = true;
    bool cli = false, synchronous = false;
    std::string arguments;
    APTR userData = nullptr;
    MsgPort* consoleTask = nullptr;
    bool haveConsole = false;
    void (*exitCode)() = nullptr;
    BPTR segList = 0;
    LONG stackSize = 0;
    LONG priority = 0;
    APTR windowPtr = nullptr;
    // Words not given stay zero, so a single NP_EntryArg tag is enough to call the entry with all
    // eight.
    std::array<IPTR, 8> words{};
    bool withWords = false;
    // A null list is the same as an empty one. When a tag appears twice, the later one wins.
    for (const TagItem* t = tags; t && t->ti_Tag != TAG_DONE; ++t) {
        switch (t->ti_Tag) {
            case TAG_IGNORE: break;
            // The loop's ++t follows, so stepping back by one makes it land on the first tag of
            // the next list.
            case TAG_MORE: t = reinterpret_cast<const TagItem*>(t->ti_Data) - 1; break;
            case NP_Entry: entry = reinterpret_cast<void (*)()>(t->ti_Data); break;
            case NP_Seglist: segList = t->ti_Data; break;
            case NP_StackSize: stackSize = static_cast<LONG>(t->ti_Data); break;
            // Goes through the signed type because ti_Data is unsigned and a priority may be
            // negative.
            case NP_Priority: priority = static_cast<LONG>(static_cast<SIPTR>(t->ti_Data)); break;
            // The text is copied, as it is for NP_Arguments, so the caller's string need not
            // outlive this call. A null name keeps the default.
            case NP_Name: if (t->ti_Data) name = reinterpret_cast<const char*>(t->ti_Data); break;
            case NP_Input: input = t->ti_Data; haveInput = true; break;
            case NP_Output: output = t->ti_Data; haveOutput = true; break;
            case NP_Error: error = t->ti_Data; haveError = true; break;
            case NP_CloseInput: closeInput = t->ti_Data != 0; break;
            case NP_CloseOutput: closeOutput = t->ti_Data != 0; break;
            case NP_CloseError: closeError = t->ti_Data != 0; break;
            case NP_CurrentDir: currentDir = t->ti_Data; haveCurrentDir = true; break;
            case NP_HomeDir: homeDir = t->ti_Data; haveHomeDir = true; break;
            case NP_Cli: cli = t->ti_Data != 0; break;
            case NP_Arguments: if (t->ti_Data) arguments = reinterpret_cast<const char*>(t->ti_Data); break;
            case NP_UserData: userData = reinterpret_cast<APTR>(t->ti_Data); break;
            case NP_ConsoleTask: consoleTask = reinterpret_cast<MsgPort*>(t->ti_Data); haveConsole = true; break;
            case NP_Synchronous: synchronous = t->ti_Data != 0; break;
            case NP_ExitCode: exitCode = reinterpret_cast<void (*)()>(t->ti_Data); break;
            case NP_WindowPtr: windowPtr = reinterpret_cast<APTR>(t->ti_Data); break;
            case NP_EntryArg1:
            case NP_EntryArg2:
            case NP_EntryArg3:
            case NP_EntryArg4:
            case NP_EntryArg5:
            case NP_EntryArg6:
            case NP_EntryArg7:
            case NP_EntryArg8:
                // Relies on the eight tags having consecutive values: NP_EntryArg3 fills words[2].
                words[t->ti_Tag - NP_EntryArg1] = t->ti_Data;
                withWords = true;
                break;
            default: break;  // NP_PowerPCCode...: nothing to do on this host
        }
    }
    // A segment list is a mounted handler's (dn_SegList): the process runs
    // its entry and keeps the library loaded while it runs.
    SegmentRecord* segment = nullptr;
    // NP_Entry takes precedence; the segment list is then not touched.
    if (!entry && segList) {
        segment = acquireSegment(segList);
        if (!segment) {
            setIoErr(ERROR_OBJECT_WRONG_TYPE);
            return nullptr;
        }
        entry = segmentEntry(segment);
    }
    if (!entry) {
        setIoErr(ERROR_REQUIRED_ARG_MISSING);
        return nullptr;
    }
    if (standin::detail::shouldFail(standin::Failure::Process)) {
        // The process that would have released the segment never starts, so it is released here.
        if (segment) releaseSegment(segment);
        setIoErr(ERROR_NO_FREE_STORE);
        return nullptr;
    }
    Process* parent = standin::exec::currentProcess();
    // The child gets its own duplicate because processExit unlocks it; sharing the parent's lock
    // would pull it away from the parent.
    if (!haveCurrentDir) currentDir = parent && parent->pr_CurrentDir ? DupLock(parent->pr_CurrentDir) : 0;
    // Unlike the current directory this is the parent's own lock, not a duplicate, and processExit
    // does not unlock it.
    if (!haveHomeDir && parent) homeDir = parent->pr_HomeDir;
    if (!haveConsole && parent) consoleTask = parent->pr_ConsoleTask;
    // Streams not given are NIL:, which the process closes itself.
    if (!haveInput) {
        input = Open("NIL:", MODE_OLDFILE);
        // Overrides an NP_CloseInput of 0: the caller never sees this handle and could not close
        // it.
        closeInput = true;
    }
    if (!haveOutput) {
        output = Open("NIL:", MODE_NEWFILE);
        closeOutput = true;
    }
    // No error stream is opened in its place, so there is nothing to close.
    if (!haveError) closeError = false;
    // Shared with the entry lambda, because an asynchronous process can still be running when this
    // function has returned.
    auto done = std::make_shared<std::promise<void>>();
    auto finished = done->get_future();
    // The entry lambda captures by value since it may outlive this call. The setup lambda captures
    // by reference, so it has to run before startProcess returns, and its fields must be in place
    // before the entry reads them.
    Process* process = standin::exec::startProcess(
        name, [entry, done, segment, words, withWords] {
            if (withWords)
                reinterpret_cast<ProcessEntryWithWords>(entry)(words[0], words[1], words[2], words[3], words[4],
                                                               words[5], words[6], words[7]);
            else
                entry();
            // Only after the entry has returned, because its code lives in the library that the
            // segment keeps loaded.
            if (segment) releaseSegment(segment);
            done->set_value();
        },
        cli, true, [&](Process* p) {
            auto* record = standin::exec::recordOf(&p->pr_Task);
            p->pr_CIS = input;
            p->pr_COS = output;
            p->pr_CES = error;
            record->closeInput = closeInput;
            record->closeOutput = closeOutput;
            record->closeError = closeError;
            p->pr_CurrentDir = currentDir;
            // Set for a lock from NP_CurrentDir too: it passes to the process, and the caller must
            // not unlock it after a successful start.
            record->ownsCurrentDir = true;
            p->pr_HomeDir = homeDir;
            p->pr_ConsoleTask = consoleTask;
            p->pr_Task.tc_UserData = userData;
            p->pr_ExitCode = exitCode;
            p->pr_WindowPtr = windowPtr;
            // Clamped before narrowing to a byte: 200 becomes 127, where a plain cast would wrap
            // to -56.
            p->pr_Task.tc_Node.ln_Pri = static_cast<BYTE>(std::clamp<LONG>(priority, -128, 127));
            if (!arguments.empty()) {
                // The record owns the copy, so pr_Arguments stays valid after the local string is
                // gone. The extra byte is the final zero.
                record->cliStrings.push_back(std::make_unique<char[]>(arguments.size() + 1));
                std::memcpy(record->cliStrings.back().get(), arguments.c_str(), arguments.size() + 1);
                p->pr_Arguments = record->cliStrings.back().get();
            }
        },
        segment ? handlerStackSize(stackSize) : 0);
    if (synchronous) {
        // Blocks until the entry lambda fulfils its promise, which it does after the entry has
        // returned.
        finished.wait();
        return nullptr;  // the process is gone; the platform returns a success code
    }
    return process;
}

// Returns the previous port so that the caller can put it back later. In a plain task nothing is
// stored and the result is null.
struct MsgPort* SetConsoleTask(struct MsgPort* task) {
    Process* p = standin::exec::currentProcess();
    if (!p) return nullptr;
    MsgPort* old = p->pr_ConsoleTask;
    p->pr_ConsoleTask = task;
    return old;
}

struct MsgPort* GetConsoleTask(void) {
    Process* p = standin::exec::currentProcess();
    return p ? p->pr_ConsoleTask : nullptr;
}

void Delay(LONG ticks) {
    // A tick is 20 ms, so 50 ticks wait one second; zero or less returns at once.
    if (ticks > 0) std::this_thread::sleep_for(std::chrono::milliseconds(ticks * 20));
}

// Fills the caller's structure, which must not be null, and returns the same pointer.
struct DateStamp* DateStamp(struct DateStamp* date) {
    using namespace std::chrono;
    auto now = system_clock::now().time_since_epoch();
    // DOS counts from the start of 1978 and the system clock from 1970; the 252460800 seconds
    // between them are 2922 days.
    long long ms = duration_cast<milliseconds>(now).count() - 252460800LL * 1000;
    // A clock set before 1978 gives an all-zero stamp instead of negative fields.
    if (ms < 0) ms = 0;
    // Days, minutes within the day and ticks within the minute. 90061500 ms gives day 1, minute 61
    // and, from the remaining 1500 ms at 50 ticks a second, tick 75.
    date->ds_Days = static_cast<LONG>(ms / 86400000);
    date->ds_Minute = static_cast<LONG>((ms % 86400000) / 60000);
    date->ds_Tick = static_cast<LONG>((ms % 60000) * TICKS_PER_SECOND / 1000);
    return date;
}
