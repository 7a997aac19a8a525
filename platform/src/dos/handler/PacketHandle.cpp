/*
 * Turns opens, reads, writes, seeks and closes on a handler's device into packets to the handler's
 * port, and waits for each answer. Both ways of opening end in sendOpen, which makes the
 * FileHandle first, since the open packet carries it to the handler. Later calls take the port and
 * fh_Args from that FileHandle each time, so what the handler put there during the open takes
 * effect. A name must pass fitsBstr before it is made into a BSTR.
 */
#include "dos/handler/PacketHandle.h"

#include <cstring>
#include <memory>
#include <vector>

#include <proto/dos.h>
#include <proto/exec.h>
#include "dos/DosInternal.h"
#include "dos/handler/HandlerDevices.h"
#include "dos/handler/Packets.h"
#include "exec/Tasks.h"
#include "exec/TaskRecord.h"

namespace standin::dos {
namespace {

constexpr std::size_t MaximumBstrLength = 255;

// A BSTR: length byte, the characters, and a NUL, since handlers scan the
// name up to it.
std::vector<char> bstrOf(const std::string& text) {
    // Two bytes more than the text, all zero, so the last one is already the NUL: "RAM:x" gives 7
    // bytes, a 5, the five characters and a 0. The size must have passed fitsBstr, as 256 would be
    // stored as length 0.
    std::vector<char> bstr(text.size() + 2, 0);
    bstr[0] = static_cast<char>(static_cast<unsigned char>(text.size()));
    std::memcpy(bstr.data() + 1, text.data(), text.size());
    return bstr;
}

class PacketHandleObject : public HandleObject {
public:
    void attach(FileHandle* handle) { handle_ = handle; }
    void markOpened() { opened_ = true; }

    LONG read(void* buffer, LONG length, LONG& error) override {
        return transfer(ACTION_READ, reinterpret_cast<SIPTR>(buffer), length, error);
    }
    LONG write(const void* buffer, LONG length, LONG& error) override {
        return transfer(ACTION_WRITE, reinterpret_cast<SIPTR>(buffer), length, error);
    }
    LONG seek(LONG offset, LONG mode, LONG& error) override {
        SIPTR res2 = 0;
        const SIPTR res1 = call(ACTION_SEEK, args(), offset, mode, res2);
        // A nonzero Res2 counts as failure even when Res1 is not negative. A negative Res1 with
        // Res2 0 becomes ERROR_SEEK_ERROR, so that no failure goes without a code.
        if (res1 < 0 || res2 != 0) {
            error = static_cast<LONG>(res2 ? res2 : ERROR_SEEK_ERROR);
            return -1;
        }
        return static_cast<LONG>(res1);
    }
    // A handle whose open failed is freed without an END: the handler never
    // counted it.
    bool close(LONG& error) override {
        if (!opened_) return true;
        // Cleared before the packet goes, so a second close sends no second END, even when the
        // handler refused the first.
        opened_ = false;
        SIPTR res2 = 0;
        if (call(ACTION_END, args(), 0, 0, res2) == DOSFALSE) {
            error = static_cast<LONG>(res2);
            return false;
        }
        return true;
    }
    bool interactive() const override { return handle_ && handle_->fh_Port != nullptr; }
    bool setMode(LONG mode) override {
        SIPTR res2 = 0;
        // The mode itself is Arg1 here, not fh_Args, and IoErr takes Res2 on success too.
        const SIPTR res1 = call(ACTION_SCREEN_MODE, mode, 0, 0, res2);
        setIoErr(static_cast<LONG>(res2));
        return res1 != DOSFALSE;
    }
    bool handlerCall(LONG action, SIPTR arg1, SIPTR arg2, SIPTR& res1, SIPTR& res2) override {
        // The result is true whatever the handler answered; the caller judges by res1 and res2.
        res1 = call(action, arg1, arg2, 0, res2);
        return true;
    }

private:
    SIPTR args() const { return static_cast<SIPTR>(handle_->fh_Args); }

    SIPTR call(LONG type, SIPTR arg1, SIPTR arg2, SIPTR arg3, SIPTR& res2) const {
        if (!handle_ || !handle_->fh_Type) {
            res2 = ERROR_INVALID_LOCK;
            return DOSFALSE;
        }
        return sendPacket(handle_->fh_Type, type, {arg1, arg2, arg3}, res2);
    }

    LONG transfer(LONG type, SIPTR buffer, LONG length, LONG& error) const {
        SIPTR res2 = 0;
        const SIPTR res1 = call(type, args(), buffer, length, res2);
        // Only a negative Res1 is an error; 0 and up is passed on as it is, and Res2 is then
        // ignored.
        if (res1 < 0) {
            error = static_cast<LONG>(res2);
            return -1;
        }
        return static_cast<LONG>(res1);
    }

    // Not owned. Set after construction, because makeHandle needs this object before there is a
    // FileHandle to point to.
    FileHandle* handle_ = nullptr;
    bool opened_ = false;
};

LONG openAction(LONG mode) {
    switch (mode) {
        case MODE_NEWFILE: return ACTION_FINDOUTPUT;
        case MODE_READWRITE: return ACTION_FINDUPDATE;
        default: return ACTION_FINDINPUT;
    }
}

// The open packet to a handler's port: a new FileHandle whose fh_Type is
// that port, written before the packet goes (the handler may forward the
// open and set another port).
BPTR sendOpen(struct MsgPort* port, const std::string& name, LONG mode) {
    auto owned = std::make_unique<PacketHandleObject>();
    PacketHandleObject* object = owned.get();
    const BPTR file = makeHandle(std::move(owned));
    auto* handle = reinterpret_cast<FileHandle*>(file);
    object->attach(handle);
    handle->fh_Type = port;
    const std::vector<char> bstr = bstrOf(name);
    SIPTR res2 = 0;
    const SIPTR res1 =
        sendPacket(port, openAction(mode), {static_cast<SIPTR>(file), 0, reinterpret_cast<SIPTR>(bstr.data())}, res2);
    if (res1 == DOSFALSE) {
        // opened_ is still false, so this Close sends no END. IoErr is set after it, so that Close
        // cannot overwrite the handler's code.
        Close(file);
        setIoErr(static_cast<LONG>(res2));
        return 0;
    }
    object->markOpened();
    setIoErr(0);
    return file;
}

bool fitsBstr(const std::string& name) {
    if (name.size() <= MaximumBstrLength) return true;
    setIoErr(ERROR_INVALID_COMPONENT_NAME);
    return false;
}

}  // namespace

bool isConsoleName(const std::string& name) { return name == "*" || sameTextNoCase(name.substr(0, 8), "CONSOLE:"); }

BPTR openConsole(const std::string& name, LONG mode) {
    if (!fitsBstr(name)) return 0;
    Process* self = standin::exec::currentProcess();
    MsgPort* console = self ? self->pr_ConsoleTask : nullptr;
    if (!console) {
        setIoErr(ERROR_OBJECT_NOT_FOUND);
        return 0;
    }
    return sendOpen(console, name, mode);
}

BPTR openThroughHandler(const std::string& name, const std::string& device, LONG mode) {
    if (!fitsBstr(name)) return 0;
    DosList* list = LockDosList(LDF_DEVICES | LDF_READ);
    DosList* node = FindDosEntry(list, device.c_str(), LDF_DEVICES);
    if (!node) {
        UnLockDosList(LDF_DEVICES | LDF_READ);
        setIoErr(ERROR_DEVICE_NOT_MOUNTED);
        return 0;
    }
    // A handler is already running. The lock is given up before the packet goes, so that the
    // device list is not held while the handler takes its time to answer.
    if (MsgPort* task = node->dol_Task) {
        UnLockDosList(LDF_DEVICES | LDF_READ);
        return sendOpen(task, name, mode);
    }
    SegmentRecord* segment = acquireSegment(node->dol_SegList);
    const std::string deviceName = standin::exec::bstrText(node->dol_Name);
    const LONG stackSize = node->dol_StackSize;
    const LONG priority = node->dol_Priority;
    const BPTR startup = node->dol_Startup;
    UnLockDosList(LDF_DEVICES | LDF_READ);
    if (!segment) {
        setIoErr(ERROR_ACTION_NOT_KNOWN);  // a device entry without a handler behind it
        return 0;
    }
    // Allocated before the process starts: a failure here then leaves no handler waiting for a
    // start-up packet that never comes.
    auto* startupPacket = static_cast<DosPacket*>(AllocDosObject(DOS_STDPKT, nullptr));
    if (!startupPacket) {
        releaseSegment(segment);
        setIoErr(ERROR_NO_FREE_STORE);
        return 0;
    }
    // The segment record keeps the node alive for as long as the process runs.
    Process* handler = startHandlerProcess(segment, deviceName, stackSize, priority);
    if (!handler) {
        FreeDosObject(DOS_STDPKT, startupPacket);
        setIoErr(ERROR_NO_FREE_STORE);
        return 0;
    }
    const std::vector<char> bstr = bstrOf(name);
    SIPTR res2 = 0;
    startupPacket->dp_Type = ACTION_STARTUP;
    startupPacket->dp_Arg1 = reinterpret_cast<SIPTR>(bstr.data());
    startupPacket->dp_Arg2 = static_cast<SIPTR>(startup);
    startupPacket->dp_Arg3 = reinterpret_cast<SIPTR>(node);
    // Cleared so that a handler that reports success without giving a port is noticed below.
    startupPacket->dp_Arg4 = 0;
    // The start-up packet goes to the new process's own port; the open that follows goes to the
    // port found in Arg4, which may be another one. The BSTR stays valid meanwhile, because this
    // call returns only after the answer.
    const SIPTR res1 = sendAndWait(startupPacket, &handler->pr_MsgPort);
    res2 = startupPacket->dp_Res2;
    auto* packetPort = reinterpret_cast<MsgPort*>(startupPacket->dp_Arg4);
    FreeDosObject(DOS_STDPKT, startupPacket);
    if (res1 == DOSFALSE) {
        setIoErr(static_cast<LONG>(res2));
        return 0;
    }
    if (!packetPort) {
        setIoErr(ERROR_OBJECT_WRONG_TYPE);
        return 0;
    }
    return sendOpen(packetPort, name, mode);
}

}  // namespace standin::dos
