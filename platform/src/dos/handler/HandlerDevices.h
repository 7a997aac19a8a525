#ifndef STANDIN_DOS_HANDLER_HANDLERDEVICES_H
#define STANDIN_DOS_HANDLER_HANDLERDEVICES_H

// Internal API of the stand-in's dos: devices served by handler libraries.
//
// mountDevice loads a handler library (dlopen RTLD_NOW | RTLD_LOCAL, so its
// platform calls bind to the stand-in already loaded), finds its entry and
// adds a DeviceNode (DLT_DEVICE, dn_Task 0) whose dn_SegList is the BPTR of
// a segment record {library, entry, users}. The mount is one user; every
// handler process started from the record is one more, for as long as it
// runs. dismountDevice takes the device off the DOS list and drops the
// mount's use: the record, the DeviceNode and the library go when the last
// process started from them has ended.
//
// startHandlerProcess starts a handler process: the device's name, a
// pr_MsgPort, no CLI, no current directory, no streams, no console task, a
// stack of max(stackSize, 256 KiB); the priority is only recorded. It takes
// over one use of the record (acquireSegment) and gives it back when the
// entry returns.

#include <string>
#include <dos/dosextens.h>

namespace standin::dos {

struct SegmentRecord;

struct MountRequest {
    std::string device;       // without colon
    std::string libraryPath;  // host path
    std::string entry;
    LONG stackSize = 0;
    LONG priority = 0;
    SIPTR startup = 0;
};

// 0 when mounted, else the IoErr code with a reason in `message`; nothing
// changes on failure.
LONG mountDevice(const MountRequest& request, std::string& message);
// 0, or ERROR_OBJECT_NOT_FOUND when no mounted device has that name.
LONG dismountDevice(const std::string& device);

// One more use of the record behind a dn_SegList; null when it is none.
SegmentRecord* acquireSegment(BPTR segList);
void releaseSegment(SegmentRecord* segment);
void (*segmentEntry(const SegmentRecord* segment))(void);

// Null when no thread could be started (the use is given back then).
struct Process* startHandlerProcess(SegmentRecord* segment, const std::string& name, LONG stackSize,
                                    LONG priority);
// The stack of a handler process for a dn_StackSize.
std::size_t handlerStackSize(LONG stackSize);

}  // namespace standin::dos

#endif
