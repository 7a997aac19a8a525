// Info and IsFileSystem: host volumes answer from the host; handlers are
// asked with their packets.

#include <sys/statvfs.h>
#include <cstring>

#include <proto/dos.h>
#include <proto/exec.h>
#include "dos/DosInternal.h"
#include "dos/handler/PacketHandle.h"
#include "exec/Tasks.h"

using namespace standin::dos;

namespace {

// Sends the packet without arguments and waits for the reply; the result is the handler's primary
// one.
SIPTR askHandler(struct MsgPort* port, LONG action) {
    const SIPTR res1 = DoPkt(port, action, 0, 0, 0, 0, 0);
    return res1;
}

}  // namespace

// A lock served by a handler is answered by its packet, which fills `info` itself; any other lock
// is answered through statvfs on its host path.
LONG Info(BPTR lock, struct InfoData* info) {
    if (!info) {
        setIoErr(ERROR_REQUIRED_ARG_MISSING);
        return DOSFALSE;
    }
    if (HandleObject* object = handleObject(lock)) {
        SIPTR res1 = 0, res2 = 0;
        if (object->handlerCall(ACTION_DISK_INFO, reinterpret_cast<SIPTR>(info), 0, res1, res2)) {
            setIoErr(static_cast<LONG>(res2));
            // Any nonzero result counts as success and is normalised to DOSTRUE.
            return res1 != DOSFALSE ? DOSTRUE : DOSFALSE;
        }
        setIoErr(ERROR_ACTION_NOT_KNOWN);
        return DOSFALSE;
    }
    // A zero lock stands for the host's root directory.
    const std::string path = lock ? lockHostPath(lock) : std::string("/");
    struct statvfs volume {};
    if (path.empty() || statvfs(path.c_str(), &volume) != 0) {
        setIoErr(ERROR_INVALID_LOCK);
        return DOSFALSE;
    }
    // Cleared only once statvfs has succeeded, so a failure on the host path leaves the caller's
    // structure untouched. Fields not set below stay zero.
    std::memset(info, 0, sizeof *info);
    info->id_DiskState = (volume.f_flag & ST_RDONLY) ? ID_WRITE_PROTECTED : ID_VALIDATED;
    // Block counts are 32 bits wide: a large volume is described in larger blocks.
    unsigned long long blockSize = volume.f_frsize ? volume.f_frsize : volume.f_bsize;
    // f_bfree includes blocks reserved for privileged users, so those do not count as used.
    unsigned long long blocks = volume.f_blocks, used = volume.f_blocks - volume.f_bfree;
    // 16 TiB in 4096-byte blocks is 2^32 blocks; two rounds give 2^30 blocks of 16384 bytes.
    // Halving rounds down, and the second condition stops the block size from growing once it
    // reaches 2^30.
    while (blocks > 0x7FFFFFFFULL && blockSize < 0x40000000ULL) {
        blocks /= 2;
        used /= 2;
        blockSize *= 2;
    }
    info->id_NumBlocks = static_cast<LONG>(blocks);
    info->id_NumBlocksUsed = static_cast<LONG>(used);
    info->id_BytesPerBlock = static_cast<LONG>(blockSize);
    info->id_DiskType = ID_DOS_DISK;
    return DOSTRUE;
}

// A console name is put to the caller's own console task, a host path is a file system without
// asking, and a device is asked through its handler's port.
LONG IsFileSystem(CONST_STRPTR name) {
    if (!name) {
        setIoErr(ERROR_REQUIRED_ARG_MISSING);
        return DOSFALSE;
    }
    const std::string text = name;
    if (isConsoleName(text)) {
        Process* self = standin::exec::currentProcess();
        if (!self || !self->pr_ConsoleTask) {
            setIoErr(ERROR_OBJECT_NOT_FOUND);
            return DOSFALSE;
        }
        return askHandler(self->pr_ConsoleTask, ACTION_IS_FILESYSTEM) != DOSFALSE ? DOSTRUE : DOSFALSE;
    }
    const Resolved r = resolve(text);
    switch (r.kind) {
        case Resolved::Host: return DOSTRUE;
        case Resolved::Failed: setIoErr(r.error); return DOSFALSE;
        case Resolved::Device: break;
    }
    MsgPort* task = nullptr;
    // The list is locked only while the port is fetched. The packet goes out after the unlock, so
    // a slow handler does not hold up other users of the list.
    DosList* list = LockDosList(LDF_DEVICES | LDF_READ);
    if (DosList* node = FindDosEntry(list, r.device.c_str(), LDF_DEVICES)) task = node->dol_Task;
    UnLockDosList(LDF_DEVICES | LDF_READ);
    // A handler started for every open has no process to ask: no file system.
    if (!task) return DOSFALSE;
    return askHandler(task, ACTION_IS_FILESYSTEM) != DOSFALSE ? DOSTRUE : DOSFALSE;
}
