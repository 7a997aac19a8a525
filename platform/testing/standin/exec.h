#ifndef STANDIN_EXEC_H
#define STANDIN_EXEC_H

// Test API of the stand-in's exec: failure injection, library versions and
// what memory is still allocated. For tests only, never for the program.
//
//   standin::failNext(standin::Failure::Allocation);      // next AllocMem etc. fails
//   standin::failNext(standin::Failure::Port, 1, 2);       // the third port creation fails
//   standin::failNext(standin::Failure::Flush);            // the next replacement keeps the old file
//   standin::failLibraryOpen("openurl.library");           // every open fails until reset
//   standin::setLibraryVersion("muimaster.library", 19);   // report an older version
//   standin::failDeviceOpen("clipboard.device");
//   standin::resetFailures();

#include <cstddef>
#include <string>
#include <exec/types.h>

struct Task;

namespace standin {

enum class Failure {
    Allocation,  // AllocMem, AllocVec, AllocPooled, AllocVecPooled
    Pool,        // CreatePool
    Port,        // CreateMsgPort, CreatePort
    IORequest,   // CreateIORequest, CreateExtIO, CreateStdIO
    DosObject,   // AllocDosObject (and so the FileInfoBlock of a lock scope)
    Lock,        // Lock
    Open,        // Open
    AslRequest,  // AllocAslRequest
    Process,     // CreateNewProc
    Flush,       // the flush to disk before ReplaceFile or ReplaceRegularFile swaps a file in (as a full disk)
};

// The (skip+1)-th call of that kind from now on fails, and the count-1 calls
// after it too.
void failNext(Failure kind, int count = 1, int skip = 0);
void failLibraryOpen(const std::string& name, bool fail = true);
void setLibraryVersion(const std::string& name, UWORD version);
void failDeviceOpen(const std::string& name, bool fail = true);
void resetFailures();

// Blocks of AllocMem/AllocVec (not pools) still allocated, and pools alive.
size_t liveAllocations();
size_t livePools();
size_t livePoolBlocks();  // blocks of every live pool together
size_t liveMessagePorts();

// The task records the registry knows (threads and the Workbench record).
bool taskAlive(const struct Task* task);

}  // namespace standin

#endif
