#ifndef PROTO_EXEC_H
#define PROTO_EXEC_H

// exec.library of the stand-in, with the link-library helpers that go with it
// (CreatePort, DeletePort, CreateExtIO, DeleteExtIO, CreateStdIO, NewList,
// CreateTask).
//
// Tasks are host threads; FindTask(NULL) works from any thread. Signals are
// 32-bit masks per task: AllocSignal(-1) returns a free bit (16..31) or -1,
// Signal() sets bits and wakes the task if it waits for any of them, Wait()
// returns and clears the received bits of its mask, SetSignal(new, mask)
// returns the old bits and sets the masked ones to new.
// Memory: AllocMem/AllocVec return NULL on failure (or when a failure is
// injected), MEMF_CLEAR clears. Every block is tracked; FreeMem of an
// unknown block is reported on stderr and ignored. DeletePool frees every
// block of the pool; FreePooled with a size other than the allocated one is
// a protocol error (sim::errors, "pool-size-mismatch").
// Ports: DeleteMsgPort of a port with messages queued
// ("port-deleted-with-messages") and PutMsg or ReplyMsg to a deleted port
// ("message-to-deleted-port", the message is not queued) are protocol errors.
// Libraries and devices are registries by name: OpenLibrary returns NULL when
// the name is unknown, the registered version is older than asked, or a test
// made the open fail. OpenDevice returns 0 on success, else an IOERR_ code
// (also in io_Error). DoIO/WaitIO return io_Error.

#include <exec/exec.h>
#include <exec/tagcall.h>
#include <utility/tagitem.h>

extern struct ExecBase* SysBase;

// Tasks and signals
struct Task* FindTask(CONST_STRPTR name);
BYTE AllocSignal(LONG signalNum);
void FreeSignal(LONG signalNum);
void Signal(struct Task* task, ULONG signals);
ULONG Wait(ULONG signalSet);
ULONG SetSignal(ULONG newSignals, ULONG signalSet);
BYTE SetTaskPri(struct Task* task, LONG priority);
// Link-library: starts a task running initPC on a thread of its own.
struct Task* CreateTask(CONST_STRPTR name, LONG pri, APTR initPC, ULONG stackSize);
void DeleteTask(struct Task* task);  // only the task itself may end itself: ignored otherwise

// Lists
void NewList(struct List* list);
void AddHead(struct List* list, struct Node* node);
void AddTail(struct List* list, struct Node* node);
void Insert(struct List* list, struct Node* node, struct Node* pred);
void Remove(struct Node* node);
struct Node* RemHead(struct List* list);
struct Node* RemTail(struct List* list);
void Enqueue(struct List* list, struct Node* node);
struct Node* FindName(struct List* list, CONST_STRPTR name);

// Message ports and messages
struct MsgPort* CreateMsgPort(void);
void DeleteMsgPort(struct MsgPort* port);
void AddPort(struct MsgPort* port);
void RemPort(struct MsgPort* port);
struct MsgPort* FindPort(CONST_STRPTR name);
void PutMsg(struct MsgPort* port, struct Message* message);
struct Message* GetMsg(struct MsgPort* port);
void ReplyMsg(struct Message* message);
struct Message* WaitPort(struct MsgPort* port);
// Ours: TRUE while the address is a port made by CreateMsgPort/CreatePort
// (not yet deleted) or the pr_MsgPort of a live process; answered from the
// stand-in's registry without reading the address. Ports are registered and
// unregistered under the Forbid lock, so a caller that holds Forbid from this
// check to its last read of the port reads a live port.
BOOL AOS_IsLivePort(struct MsgPort* port);
// Ours: TRUE when the task is in the system's lists of waiting or ready tasks,
// that is live and not the caller (the running task is in neither list).
// Tasks end under the Forbid lock, as ports do.
BOOL AOS_IsWaitingOrReadyTask(struct Task* task);
// Link-library: a port with a name (made public when given) and priority.
struct MsgPort* CreatePort(CONST_STRPTR name, LONG pri);
void DeletePort(struct MsgPort* port);

// I/O requests and devices
struct IORequest* CreateIORequest(struct MsgPort* replyPort, ULONG size);
void DeleteIORequest(struct IORequest* request);
struct IORequest* CreateExtIO(struct MsgPort* replyPort, LONG size);
void DeleteExtIO(struct IORequest* request);
struct IOStdReq* CreateStdIO(struct MsgPort* replyPort);
void DeleteStdIO(struct IOStdReq* request);
BYTE OpenDevice(CONST_STRPTR devName, ULONG unit, struct IORequest* request, ULONG flags);
void CloseDevice(struct IORequest* request);
BYTE DoIO(struct IORequest* request);
void SendIO(struct IORequest* request);
void BeginIO(struct IORequest* request);
struct IORequest* CheckIO(struct IORequest* request);
BYTE WaitIO(struct IORequest* request);
LONG AbortIO(struct IORequest* request);

// Libraries
struct Library* OpenLibrary(CONST_STRPTR libName, ULONG version);
void CloseLibrary(struct Library* library);

// Memory
APTR AllocMem(ULONG byteSize, ULONG requirements);
void FreeMem(APTR memoryBlock, ULONG byteSize);
APTR AllocVec(ULONG byteSize, ULONG requirements);
void FreeVec(APTR memoryBlock);
ULONG AvailMem(ULONG requirements);
APTR CreatePool(ULONG requirements, ULONG puddleSize, ULONG threshSize);
void DeletePool(APTR poolHeader);
APTR AllocPooled(APTR poolHeader, ULONG memSize);
void FreePooled(APTR poolHeader, APTR memory, ULONG memSize);
APTR AllocVecPooled(APTR poolHeader, ULONG memSize);
void FreeVecPooled(APTR poolHeader, APTR memory);
// Ours: frees every allocation of the pool at once and keeps the pool.
void AOS_EmptyPool(APTR poolHeader);
void CopyMem(CONST_APTR source, APTR dest, ULONG size);
void CopyMemQuick(CONST_APTR source, APTR dest, ULONG size);

// Arbitration: Forbid/Permit are one process-wide recursive lock.
void Forbid(void);
void Permit(void);
void Disable(void);
void Enable(void);
void InitSemaphore(struct SignalSemaphore* semaphore);
void ObtainSemaphore(struct SignalSemaphore* semaphore);
void ObtainSemaphoreShared(struct SignalSemaphore* semaphore);
ULONG AttemptSemaphore(struct SignalSemaphore* semaphore);
ULONG AttemptSemaphoreShared(struct SignalSemaphore* semaphore);
void ReleaseSemaphore(struct SignalSemaphore* semaphore);
// Public semaphores: one system list by name, guarded by the Forbid lock.
// AddSemaphore initialises the semaphore (its node's name and priority stay).
void AddSemaphore(struct SignalSemaphore* semaphore);
void RemSemaphore(struct SignalSemaphore* semaphore);
struct SignalSemaphore* FindSemaphore(CONST_STRPTR name);

#endif
