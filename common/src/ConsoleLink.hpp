#ifndef QUILLMERE_COMMON_CONSOLELINK_HPP
#define QUILLMERE_COMMON_CONSOLELINK_HPP

// The link between the program's shell service and the console handler: the
// message both sides pass through exec ports and the console record both
// read and write. Both deliverables are built from this one header into one
// address space, so the records are native structures; sizes always come
// from sizeof.
//
// Who writes what:
// - The handler allocates every ConsoleUnit (from a MEMF_CLEAR pool) and
//   constructs it in place before use: `new (memory) ConsoleUnit{}`, which
//   starts every field at 0 as the cleared memory does. The record has a
//   trivial destructor, so FreePooled follows directly.
// - Fields that one side writes while the other may read at any time are
//   atomic. The lists change owner only with a message (PutMsg, GetMsg and
//   ReplyMsg order the hand-over): a side touches a list only while it owns
//   it.

#include <atomic>
#include <cstddef>
#include <type_traits>

#include <devices/timer.h>
#include <exec/lists.h>
#include <exec/nodes.h>
#include <exec/ports.h>
#include <intuition/classusr.h>

struct ConsoleUnit;
struct HandlerGlobal;
struct DeviceNode;
struct CompletionCandidate;
struct HistoryEntry;

// Link commands. The service treats every other value like LINK_NOP.
enum : ULONG {
    LINK_OPEN_PAGE = 0,
    LINK_CLOSE_PAGE = 1,
    LINK_ADD_REF = 2,
    LINK_RELEASE = 3,
    LINK_NOP = 4,
    LINK_SET_MODE = 5,
    LINK_FLUSH_WRITES = 6,
    LINK_READ = 7,
    LINK_WAIT_CHAR = 8,
    LINK_PAGE_CLOSED = 9,
};

// One link message, always allocated from a MEMF_CLEAR pool.
// message.mn_Node.ln_Name: on a posted message the pool the receiver frees it
//   into (sizeof(LinkMessage) bytes); otherwise null.
// message.mn_ReplyPort: the sender's waiting port (synchronous),
//   ConsoleUnit::replyPort (asynchronous) or null (posted, LINK_PAGE_CLOSED).
// message.mn_Length: sizeof(LinkMessage) on a synchronous message, else 0.
struct LinkMessage {
    struct Message message;
    struct ConsoleUnit* console;  // null on posted messages
    ULONG command;
    IPTR argument;  // a flag, or the address of the DOS packet being served
    LONG result;    // written by the receiver where the command has one
};

// The console record shared by a handler process and the program.
struct ConsoleUnit {
    // Written by the handler.
    std::atomic<struct MsgPort*> appPort;  // the shell service's main port; null = no application
    struct HandlerGlobal* global;
    struct DeviceNode* deviceNode;
    std::atomic<LONG> openCount;  // open file handles on this console
    LONG consoleId;               // 1 upward per device, given on the first connect
    std::atomic<LONG> connected;  // 1 while the program holds a page for this console

    // Written by the program.
    std::atomic<Object*> page;  // the console's shell page, null when none

    WORD keepPage;  // keep console and page after the last close (read by both, set by neither)

    // Written by the handler.
    struct MsgPort* replyPort;   // returned asynchronous messages and LINK_PAGE_CLOSED
    struct MsgPort* packetPort;  // this console's DOS packets
    std::atomic<struct MsgPort*> readerPort;  // reply port of the console's reader
    std::atomic<struct MsgPort*> writerPort;  // reply port of the first open and the latest WRITE
    // 1 while the reader's terminal keeps typed input at an interrupt (its
    // NOFLSH), from the latest SCREEN_MODE's dp_Arg2.
    std::atomic<LONG> keepInputOnBreak;
    // The reader's terminal's suspend and quit characters, 0 for none (its
    // ISIG off, or the character disabled), from the latest SCREEN_MODE's
    // dp_Arg3 and dp_Arg4: keys the page acts on at once, as on Ctrl-C.
    std::atomic<LONG> suspendCharacter;
    std::atomic<LONG> quitCharacter;

    struct List pendingWrites;  // WRITE packets of this pass (handler fills, program reads during a flush)
    struct List heldWrites;     // WRITE packets parked while outputHeld is set (program)
    struct List pendingReads;   // LINK_READ messages waiting for input, oldest first (program)
    struct List pendingWaits;   // WaitCharRequest records, linked through their node (program)

    APTR msgPool;  // link messages: MEMF_CLEAR | MEMF_SEM_PROTECTED (handler)

    // Written by the program.
    APTR candidatePool;
    APTR candidates;  // root of the completion candidate set, null when empty
    struct CompletionCandidate* currentCandidate;
    struct CompletionCandidate* savedCandidate;
    WORD historyListing;
    WORD cycleActive;
    ULONG completionFlags;
    WORD outputHeld;
    std::atomic<LONG> rawMode;  // 1 raw, 0 cooked (the default)
    APTR historyPool;
    struct List history;
    ULONG historyBytes;
    struct HistoryEntry* historyCurrent;
    WORD historyAtOldest;
    WORD historyAtNewest;
};

// Cleared memory must be a valid record for the atomic fields too.
static_assert(std::atomic<struct MsgPort*>::is_always_lock_free);
static_assert(std::atomic<LONG>::is_always_lock_free);
static_assert(std::atomic<Object*>::is_always_lock_free);
static_assert(std::is_trivially_destructible_v<ConsoleUnit>);

// The program's timer request of one waiting LINK_WAIT_CHAR.
struct WaitCharRequest {
    struct timerequest timer;  // its message node links the record into the service's free list
    struct MinNode node;       // links the record into ConsoleUnit::pendingWaits
    ULONG kind;                // 0: time-out of a wait for a character
    struct ConsoleUnit* console;
    struct LinkMessage* message;  // the LINK_WAIT_CHAR being answered; null once answered
};

// The record a pendingWaits node belongs to.
inline struct WaitCharRequest* WaitCharRequest_FromNode(struct MinNode* node) {
    return reinterpret_cast<struct WaitCharRequest*>(reinterpret_cast<char*>(node) -
                                                     offsetof(struct WaitCharRequest, node));
}

#endif
