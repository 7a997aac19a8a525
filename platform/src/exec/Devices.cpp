/*
 * Keeps the table of devices and carries the Exec I/O calls to their drivers. OpenDevice finds an
 * entry by its lower-case name and stores the address of its base in the request; the later calls
 * find the driver again by that address. IOF_QUICK decides how a request ends: still set, it is
 * done without a reply; cleared, its reply message tells. The mutex guards the tables only, and
 * drivers are called after it is released.
 */
#include <cstring>
#include <map>
#include <mutex>
#include <vector>

#include <proto/exec.h>
#include "exec/Failures.h"
#include "exec/Registry.h"
#include "exec/TaskRecord.h"

namespace standin::exec {
bool takeReply(struct Message* message);
}

namespace {

// Must stay at one address while in use: requests and byBase point at base, and the node's ln_Name
// points into name.
struct DeviceEntry {
    Device base{};  // io_Device points here
    std::string name;
    std::shared_ptr<standin::exec::DeviceDriver> driver;
};

struct Devices {
    std::mutex mutex;
    std::map<std::string, std::unique_ptr<DeviceEntry>> byName;  // lower-case names
    // Entries stay here when a device is replaced or unregistered, so a request opened earlier
    // still finds its driver.
    std::map<const Device*, DeviceEntry*> byBase;
    std::vector<std::unique_ptr<DeviceEntry>> retired;  // open requests may still point at them
};

// Never deleted, so the tables can still be used while static objects are destroyed at exit.
Devices& devices() {
    static Devices* d = new Devices;
    return *d;
}

IORequest* allocRequest(struct MsgPort* replyPort, ULONG size) {
    if (!replyPort) return nullptr;
    if (standin::detail::shouldFail(standin::Failure::IORequest)) return nullptr;
    if (size < sizeof(IORequest)) return nullptr;
    // At least a standard request: callers that give the platform's literal
    // sizes still get a whole record.
    ULONG allocated = size < sizeof(IOStdReq) ? static_cast<ULONG>(sizeof(IOStdReq)) : size;
    auto* io = static_cast<IORequest*>(AllocVec(allocated, MEMF_PUBLIC | MEMF_CLEAR));
    if (!io) return nullptr;
    io->io_Message.mn_Node.ln_Type = NT_REPLYMSG;
    io->io_Message.mn_ReplyPort = replyPort;
    // The field has 16 bits: a size of 70000 is noted as 65535, though all of it is allocated. It
    // notes the size asked for, not the enlarged one.
    io->io_Message.mn_Length = static_cast<UWORD>(size > 0xFFFF ? 0xFFFF : size);
    return io;
}

}  // namespace

namespace standin::exec {

void registerDevice(const std::string& name, std::shared_ptr<DeviceDriver> driver) {
    std::lock_guard lock(devices().mutex);
    auto entry = std::make_unique<DeviceEntry>();
    entry->name = name;
    entry->driver = std::move(driver);
    entry->base.dd_Library.lib_Node.ln_Type = NT_DEVICE;
    entry->base.dd_Library.lib_Node.ln_Name = entry->name.data();
    entry->base.dd_Library.lib_Version = 1;
    devices().byBase[&entry->base] = entry.get();
    auto& slot = devices().byName[detail::lower(name)];
    // A name registered again gives new opens the new driver, while the old entry is kept for
    // requests still open on it.
    if (slot) devices().retired.push_back(std::move(slot));
    slot = std::move(entry);
}

// New opens of the name fail from here on; an unknown name changes nothing.
void unregisterDevice(const std::string& name) {
    std::lock_guard lock(devices().mutex);
    auto it = devices().byName.find(detail::lower(name));
    if (it == devices().byName.end()) return;
    devices().retired.push_back(std::move(it->second));
    devices().byName.erase(it);
}

// The request's device address is only looked up, never followed, so one that was never registered
// gives null.
DeviceDriver* deviceDriver(const struct IORequest* io) {
    if (!io || !io->io_Device) return nullptr;
    std::lock_guard lock(devices().mutex);
    auto it = devices().byBase.find(io->io_Device);
    return it == devices().byBase.end() ? nullptr : it->second->driver.get();
}

void completeIO(struct IORequest* io) {
    if (io->io_Flags & IOF_QUICK) return;  // done within BeginIO: nothing to reply
    ReplyMsg(&io->io_Message);
}

}  // namespace standin::exec

struct IORequest* CreateIORequest(struct MsgPort* replyPort, ULONG size) { return allocRequest(replyPort, size); }

void DeleteIORequest(struct IORequest* request) {
    if (!request) return;
    request->io_Device = reinterpret_cast<Device*>(~IPTR(0));
    FreeVec(request);
}

struct IORequest* CreateExtIO(struct MsgPort* replyPort, LONG size) {
    // Tested while still signed: a negative size would turn into a huge ULONG.
    return size <= 0 ? nullptr : allocRequest(replyPort, static_cast<ULONG>(size));
}

void DeleteExtIO(struct IORequest* request) { DeleteIORequest(request); }

struct IOStdReq* CreateStdIO(struct MsgPort* replyPort) {
    return reinterpret_cast<IOStdReq*>(allocRequest(replyPort, sizeof(IOStdReq)));
}

void DeleteStdIO(struct IOStdReq* request) { DeleteIORequest(reinterpret_cast<IORequest*>(request)); }

BYTE OpenDevice(CONST_STRPTR devName, ULONG unit, struct IORequest* request, ULONG flags) {
    if (!request) return IOERR_OPENFAIL;
    request->io_Device = nullptr;
    request->io_Unit = nullptr;
    std::string name = standin::detail::lower(devName ? devName : "");
    DeviceEntry* entry = nullptr;
    if (!standin::detail::deviceOpenFails(name)) {
        std::lock_guard lock(devices().mutex);
        auto it = devices().byName.find(name);
        if (it != devices().byName.end()) entry = it->second.get();
    }
    if (!entry) {
        request->io_Error = IOERR_OPENFAIL;
        return IOERR_OPENFAIL;
    }
    // Set before the driver's open, which can thus see its device, and taken back when that fails,
    // so that a later CloseDevice does nothing.
    request->io_Device = &entry->base;
    BYTE error = entry->driver->open(request, unit, flags);
    request->io_Error = error;
    if (error) {
        request->io_Device = nullptr;
        return error;
    }
    ++entry->base.dd_Library.lib_OpenCnt;
    return 0;
}

void CloseDevice(struct IORequest* request) {
    if (!request || !request->io_Device) return;
    // The driver closes while io_Device is still set; clearing it afterwards makes a second close
    // harmless to the open count.
    if (auto* driver = standin::exec::deviceDriver(request)) driver->close(request);
    if (request->io_Device->dd_Library.lib_OpenCnt) --request->io_Device->dd_Library.lib_OpenCnt;
    request->io_Device = nullptr;
    request->io_Unit = nullptr;
}

void BeginIO(struct IORequest* request) {
    auto* driver = standin::exec::deviceDriver(request);
    // Marked as under way before the driver gets it, since the driver may finish it within the
    // call.
    request->io_Message.mn_Node.ln_Type = NT_MESSAGE;
    if (!driver) {
        request->io_Error = IOERR_OPENFAIL;
        request->io_Message.mn_Node.ln_Type = NT_REPLYMSG;
        if (!(request->io_Flags & IOF_QUICK)) ReplyMsg(&request->io_Message);
        return;
    }
    // A driver that keeps the request beyond this call has to clear IOF_QUICK, or WaitIO and
    // CheckIO take it as done.
    driver->beginIO(request);
}

// Offers the driver quick completion; WaitIO then returns at once, or waits for the reply if the
// driver cleared the flag.
BYTE DoIO(struct IORequest* request) {
    if (!request) return IOERR_NOCMD;
    request->io_Flags = IOF_QUICK;
    request->io_Error = 0;
    BeginIO(request);
    return WaitIO(request);
}

void SendIO(struct IORequest* request) {
    if (!request) return;
    // With no quick flag, even a request finished at once is replied to the port.
    request->io_Flags = 0;
    request->io_Error = 0;
    BeginIO(request);
}

struct IORequest* CheckIO(struct IORequest* request) {
    if (!request) return nullptr;
    if (request->io_Flags & IOF_QUICK) return request;
    return standin::exec::messageReplied(&request->io_Message) ? request : nullptr;
}

BYTE WaitIO(struct IORequest* request) {
    if (!request) return IOERR_NOCMD;
    // A quick request has no reply on its port, so waiting for one would not end.
    if (request->io_Flags & IOF_QUICK) {
        request->io_Message.mn_Node.ln_Type = NT_REPLYMSG;
        return request->io_Error;
    }
    // The reply is looked for before each Wait, so one that has already arrived is not waited for.
    // The port's signal may also come from another message, hence the new look after waking.
    MsgPort* port = request->io_Message.mn_ReplyPort;
    while (!standin::exec::takeReply(&request->io_Message)) Wait(1UL << port->mp_SigBit);
    return request->io_Error;
}

LONG AbortIO(struct IORequest* request) {
    auto* driver = standin::exec::deviceDriver(request);
    // Nothing to abort without a driver or once the request is done.
    if (!driver || CheckIO(request)) return -1;
    return driver->abortIO(request);
}
