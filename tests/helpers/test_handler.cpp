// The test handler library: a stand-in for a console handler, mounted by the
// handler tests with the stand-in's "mount" (see TestHandler.h).
#include <dlfcn.h>
#include <pthread.h>

#include <cstring>
#include <strings.h>
#include <vector>

#include <proto/dos.h>
#include <proto/exec.h>

#include "TestHandler.h"

namespace {

// The loading program exports a pointer variable under this name, so library and test share one
// control block. dlsym yields the variable's address, hence the second dereference; a missing
// symbol or an unset pointer gives null.
TestHandlerControl* control() {
    auto* found = static_cast<TestHandlerControl**>(dlsym(RTLD_DEFAULT, "quillmereTestHandler"));
    return found ? *found : nullptr;
}

// Runs when the loader maps the library, not on each dlopen: opening a library that is still
// loaded adds nothing to loads.
__attribute__((constructor)) void loaded() {
    if (TestHandlerControl* c = control()) ++c->loads;
}

__attribute__((destructor)) void unloaded() {
    if (TestHandlerControl* c = control()) ++c->unloads;
}

// Measures the calling thread's stack, or gives 0 when its attributes cannot be read; they are
// destroyed only when the read succeeded in filling them.
std::size_t stackBytes() {
    pthread_attr_t attributes;
    std::size_t size = 0;
    if (pthread_getattr_np(pthread_self(), &attributes) == 0) {
        pthread_attr_getstacksize(&attributes, &size);
        pthread_attr_destroy(&attributes);
    }
    return size;
}

// A BSTR starts with its length byte: 3, 'a', 'b', 'c' gives "abc". The unsigned read keeps
// lengths above 127 positive.
std::string bstrText(SIPTR bstr) {
    const auto* p = reinterpret_cast<const unsigned char*>(bstr);
    return std::string(reinterpret_cast<const char*>(p + 1), p[0]);
}

// The first match wins. The result points into c.answers, and serve keeps it for held packets, so
// the list must not change while a handler runs.
const TestHandlerAnswer* answerFor(TestHandlerControl& c, LONG action) {
    for (const TestHandlerAnswer& a : c.answers)
        if (a.action == action) return &a;
    return nullptr;
}

// Starts a further console from the device's segment list and forwards the
// open of `packet` to it.
void forward(DosPacket* packet, DosList* node) {
    MsgPort* replyPort = CreateMsgPort();
    auto* startup = static_cast<DosPacket*>(AllocDosObject(DOS_STDPKT, nullptr));
    const char* name = reinterpret_cast<const char*>(node->dol_Name) + 1;
    Process* process = CreateNewProcTags(NP_Seglist, node->dol_SegList, NP_StackSize, node->dol_StackSize,
                                         NP_Name, name, NP_Priority, node->dol_Priority, NP_Input, 0,
                                         NP_CloseInput, 0, NP_Output, 0, NP_CloseOutput, 0, NP_Error, 0,
                                         NP_CloseError, 0, NP_CurrentDir, 0, NP_HomeDir, 0);
    // Fills the arguments as serve reads them: name, startup value, device node. The tag in
    // dp_Arg4 exempts this start from the refusal a test can configure.
    startup->dp_Type = ACTION_STARTUP;
    startup->dp_Arg1 = packet->dp_Arg3;
    startup->dp_Arg2 = static_cast<SIPTR>(node->dol_Startup);
    startup->dp_Arg3 = reinterpret_cast<SIPTR>(node);
    startup->dp_Arg4 = TestForwardTag;
    SendPkt(startup, &process->pr_MsgPort, replyPort);
    // WaitPort only waits; GetMsg takes the reply off the port, which must happen before the
    // packet is sent again.
    WaitPort(replyPort);
    GetMsg(replyPort);
    if (startup->dp_Res1 != DOSFALSE) {
        // A successful startup has replaced the tag in dp_Arg4 with the new console's packet port.
        auto* console = reinterpret_cast<MsgPort*>(startup->dp_Arg4);
        // The same packet now carries the open with the caller's own handle. The -1 stands in
        // place of a name and tells serve that the open was forwarded.
        startup->dp_Type = packet->dp_Type;
        startup->dp_Arg1 = packet->dp_Arg1;
        startup->dp_Arg2 = 0;
        startup->dp_Arg3 = -1;
        startup->dp_Arg4 = TestForwardTag;
        SendPkt(startup, console, replyPort);
        WaitPort(replyPort);
        GetMsg(replyPort);
    }
    FreeDosObject(DOS_STDPKT, startup);
    DeleteMsgPort(replyPort);
}

// Lives through one handler process: startup packet, then packets until the last close. control()
// must find a block here, as its result is dereferenced at once.
void serve(const char* entryName) {
    TestHandlerControl& c = *control();
    auto* self = reinterpret_cast<Process*>(FindTask(nullptr));
    DosPacket* startup = WaitPkt();
    const int number = ++c.started;
    DosList* node = reinterpret_cast<DosList*>(startup->dp_Arg3);
    {
        // Everything is copied before the reply, since the packet then belongs to its sender
        // again.
        TestStartup seen;
        seen.name = bstrText(startup->dp_Arg1);
        // The byte after the text is at 1 + length, so index 4 for a name of three characters.
        seen.nulTerminated = reinterpret_cast<const char*>(startup->dp_Arg1)[1 + seen.name.size()] == 0;
        seen.startup = startup->dp_Arg2;
        seen.node = node;
        seen.tag = startup->dp_Arg4;
        seen.processName = self->pr_Task.tc_Node.ln_Name;
        seen.hasCli = self->pr_CLI != 0;
        seen.currentDir = self->pr_CurrentDir;
        seen.input = self->pr_CIS;
        seen.output = self->pr_COS;
        seen.error = self->pr_CES;
        seen.consoleTask = self->pr_ConsoleTask;
        seen.priority = self->pr_Task.tc_Node.ln_Pri;
        seen.stackBytes = stackBytes();
        seen.entry = entryName;
        std::lock_guard lock(c.mutex);
        c.startups.push_back(seen);
    }
    if (c.startupRes1 == DOSFALSE && startup->dp_Arg4 != TestForwardTag) {
        ReplyPkt(startup, DOSFALSE, c.startupRes2);
        ++c.ended;
        return;
    }
    MsgPort* packetPort = CreateMsgPort();
    // Must be stored before the reply, because the sender reads the port from the answered packet.
    startup->dp_Arg4 = reinterpret_cast<SIPTR>(packetPort);
    ReplyPkt(startup, DOSTRUE, 0);

    // Counts the opens that this process took itself; one handed to a further console is closed
    // there.
    int opens = 0;
    std::vector<std::pair<DosPacket*, const TestHandlerAnswer*>> held;
    bool done = false;
    while (!done) {
        WaitPort(packetPort);
        // Drains the port, since one wake-up can stand for several messages. The done flag is
        // looked at only afterwards, so packets queued behind the last close are still handled.
        while (Message* message = GetMsg(packetPort)) {
            // A DOS packet travels as the address in its message's ln_Name.
            auto* packet = reinterpret_cast<DosPacket*>(message->mn_Node.ln_Name);
            TestPacket seen{number, packet->dp_Type, packet->dp_Arg1, packet->dp_Port, {}};
            switch (packet->dp_Type) {
                case ACTION_FINDINPUT:
                case ACTION_FINDOUTPUT:
                case ACTION_FINDUPDATE: {
                    auto* handle = reinterpret_cast<FileHandle*>(packet->dp_Arg1);
                    // The -1 must be tested first, as bstrText would read it as an address.
                    seen.name = packet->dp_Arg3 == -1 ? "(forwarded)" : bstrText(packet->dp_Arg3);
                    {
                        // The lock ends before forward, which waits for a new process; if that
                        // process runs serve, it needs the same mutex to record its startup.
                        std::lock_guard lock(c.mutex);
                        c.packets.push_back(seen);
                    }
                    if (packet->dp_Arg3 == -1) {
                        // A forwarded handle has to lead to this console instead of the one first
                        // asked.
                        handle->fh_Type = packetPort;
                    } else if (strcasecmp(seen.name.c_str(), c.forwardName.c_str()) == 0) {
                        forward(packet, node);
                        // The further console has already filled in the handle, so it is left
                        // alone here and no open is counted.
                        ReplyPkt(packet, DOSTRUE, 0);
                        break;
                    }
                    handle->fh_Args = reinterpret_cast<IPTR>(packetPort);
                    // A nonzero fh_Port marks the handle as interactive.
                    handle->fh_Port = reinterpret_cast<MsgPort*>(static_cast<IPTR>(DOSTRUE));
                    ++opens;
                    ReplyPkt(packet, DOSTRUE, 0);
                    break;
                }
                case ACTION_END: {
                    {
                        std::lock_guard lock(c.mutex);
                        c.packets.push_back(seen);
                    }
                    // Held packets get their answers before the close gets its own, so none is
                    // left waiting when the loop ends.
                    for (auto& [waiting, answer] : held) ReplyPkt(waiting, answer->res1, answer->res2);
                    held.clear();
                    ReplyPkt(packet, DOSTRUE, 0);
                    // With two opens the first close leaves 1 and the second ends the loop.
                    if (--opens <= 0) done = true;
                    break;
                }
                case ACTION_READ: {
                    std::lock_guard lock(c.mutex);
                    c.packets.push_back(seen);
                    // Five bytes of text give 3 for a request of 3 and 5 for a request of 100. The
                    // text is not used up, so each read starts at its beginning.
                    const auto n = std::min<std::size_t>(c.readText.size(), static_cast<std::size_t>(packet->dp_Arg3));
                    std::memcpy(reinterpret_cast<void*>(packet->dp_Arg2), c.readText.data(), n);
                    ReplyPkt(packet, static_cast<SIPTR>(n), 0);
                    break;
                }
                case ACTION_WRITE: {
                    std::lock_guard lock(c.mutex);
                    c.packets.push_back(seen);
                    // The number tells several handlers' output apart: "hi" written to handler 2
                    // adds "[2]hi".
                    c.written += "[" + std::to_string(number) + "]" +
                                 std::string(reinterpret_cast<const char*>(packet->dp_Arg2),
                                             static_cast<std::size_t>(packet->dp_Arg3));
                    ReplyPkt(packet, packet->dp_Arg3, 0);
                    break;
                }
                case ACTION_DISK_INFO: {
                    {
                        std::lock_guard lock(c.mutex);
                        c.packets.push_back(seen);
                    }
                    auto* info = reinterpret_cast<InfoData*>(packet->dp_Arg1);
                    std::memset(info, 0, sizeof *info);
                    info->id_DiskType = ID_CON_DISK;
                    ReplyPkt(packet, DOSTRUE, 0);
                    break;
                }
                default: {
                    {
                        std::lock_guard lock(c.mutex);
                        c.packets.push_back(seen);
                    }
                    const TestHandlerAnswer* answer = answerFor(c, packet->dp_Type);
                    // An action without an answer is refused as unknown. A mode other than Hold or
                    // Now sends no reply at all, so the sender keeps waiting.
                    if (!answer) {
                        ReplyPkt(packet, DOSFALSE, ERROR_ACTION_NOT_KNOWN);
                    } else if (answer->mode == TestAnswerMode::Hold) {
                        held.emplace_back(packet, answer);
                    } else if (answer->mode == TestAnswerMode::Now) {
                        ReplyPkt(packet, answer->res1, answer->res2);
                    }
                    break;
                }
            }
        }
    }
    DeleteMsgPort(packetPort);
    // Counted before the delay, so a test can see the handler as ended while its process still
    // runs code of this library.
    ++c.ended;
    if (c.releaseDelayTicks > 0) Delay(c.releaseDelayTicks);
}

}  // namespace

extern "C" __attribute__((visibility("default"))) void Handler_Main(void) { serve("Handler_Main"); }
extern "C" __attribute__((visibility("default"))) void Other_Main(void) { serve("Other_Main"); }
