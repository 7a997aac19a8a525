#ifndef STANDIN_EXEC_REGISTRY_H
#define STANDIN_EXEC_REGISTRY_H

// Internal API of the stand-in (platform/src only): registering libraries and
// devices by name.
//
// Libraries:
//   static Library base{};   // or a struct beginning with a Library
//   standin::exec::registerLibrary("muimaster.library", 20, &base);
// OpenLibrary(name, v) then returns &base when 20 >= v (and no test made the
// open fail), with lib_OpenCnt counted. The registry is built on first use,
// so registering from a static initialiser is safe; make sure the object
// file that registers is linked (put the registration in a file the program
// references, or call an init function from one).
//
// Devices:
//   class ClipDevice : public standin::exec::DeviceDriver { ... };
//   standin::exec::registerDevice("clipboard.device", std::make_shared<ClipDevice>());
// OpenDevice calls open(); DoIO/SendIO call beginIO() with IOF_QUICK set in
// io_Flags for DoIO. A driver that finishes at once leaves IOF_QUICK as it is
// and calls nothing; one that finishes later clears IOF_QUICK and calls
// standin::exec::completeIO(io) when done (from any thread), which replies
// the request to its port. abortIO() should complete the request with
// io_Error = IOERR_ABORTED.

#include <memory>
#include <string>
#include <exec/io.h>
#include <exec/libraries.h>

namespace standin::exec {

void registerLibrary(const std::string& name, UWORD version, struct Library* base);
void unregisterLibrary(const std::string& name);

class DeviceDriver {
public:
    virtual ~DeviceDriver() = default;
    // 0 on success, else an IOERR_ code; may set io_Unit.
    virtual BYTE open(struct IORequest* io, ULONG unit, ULONG flags) { (void)io; (void)unit; (void)flags; return 0; }
    virtual void close(struct IORequest* io) { (void)io; }
    virtual void beginIO(struct IORequest* io) = 0;
    // Returns 0 when the request was aborted, else the request's io_Error.
    virtual LONG abortIO(struct IORequest* io) { (void)io; return -1; }
};

void registerDevice(const std::string& name, std::shared_ptr<DeviceDriver> driver);
void unregisterDevice(const std::string& name);
// The driver behind an open request (null when not open).
DeviceDriver* deviceDriver(const struct IORequest* io);
// Finishes a request that was not done at once: replies it to its port.
void completeIO(struct IORequest* io);

}  // namespace standin::exec

#endif
