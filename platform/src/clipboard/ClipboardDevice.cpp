// clipboard.device: clips kept in memory, one current clip per unit.

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>

#include <devices/clipboard.h>
#include <standin/clipboard.h>
#include <standin/exec.h>

#include "desktop/Dialogs.h"
#include "exec/Registry.h"

namespace {

constexpr ULONG MaxUnit = 255;

// Unit 0's new text clip is also the desktop's clipboard, when a desktop
// host runs, so that a person can paste it anywhere.
void offerToDesktop()
{
    const auto& offer = standin::desktop::dialogHost().clipboardText;
    if (!offer) {
        return;
    }
    // clipText locks the driver's mutex, so the caller must have released it by now.
    if (const std::optional<std::string> text = standin::clipboard::clipText(0)) {
        offer(*text);
    }
}

// A request's io_Unit holds the address of the member unit, so a ClipUnit must not move while
// requests are open. The driver's map holds it by unique_ptr for that reason.
struct ClipUnit {
    struct Unit unit {};
    std::vector<UBYTE> current;
    ULONG count = 0;
    // The clip being written, between its first CMD_WRITE and CMD_UPDATE.
    std::vector<UBYTE> pending;
    // 0 means that no clip is being written; real ids start at 1.
    LONG pendingId = 0;
};

class ClipboardDriver : public standin::exec::DeviceDriver {
public:
    BYTE open(struct IORequest* io, ULONG unitNumber, ULONG) override
    {
        if (unitNumber > MaxUnit) {
            return IOERR_OPENFAIL;
        }
        std::lock_guard lock(mutex);
        io->io_Unit = &unitFor(unitNumber).unit;
        return 0;
    }

    void close(struct IORequest* io) override { io->io_Unit = nullptr; }

    void beginIO(struct IORequest* request) override
    {
        auto* io = reinterpret_cast<struct IOClipReq*>(request);
        std::unique_lock lock(mutex);
        // A request whose io_Unit is not one of the driver's, such as NULL after close, ends here
        // with an error.
        ClipUnit* unit = unitOf(io->io_Unit);
        io->io_Error = 0;
        if (unit == nullptr) {
            io->io_Error = IOERR_OPENFAIL;
            return;
        }
        switch (io->io_Command) {
        case CMD_WRITE:
            write(*unit, io);
            break;
        case CMD_UPDATE:
            update(*unit, io);
            // count(0) comes first because at(0) throws while unit 0 has not been created.
            if (io->io_Error == 0 && units.count(0) && unit == units.at(0).get()) {
                // The mutex is not recursive and offerToDesktop locks it again through clipText,
                // so holding it here would deadlock.
                lock.unlock();
                offerToDesktop();
            }
            break;
        case CMD_READ:
            read(*unit, io);
            break;
        default:
            io->io_Error = IOERR_NOCMD;
            break;
        }
    }

    // Test API.
    std::mutex mutex;
    std::map<ULONG, std::unique_ptr<ClipUnit>> units;
    // Shared by all units, so a clip id from one unit does not match a clip pending on another.
    LONG lastId = 0;
    bool writesFail = false;
    bool updatesFail = false;

    ClipUnit& unitFor(ULONG number)
    {
        auto& slot = units[number];
        if (!slot) {
            slot = std::make_unique<ClipUnit>();
        }
        return *slot;
    }

private:
    // Compares addresses instead of casting back, so a pointer that belongs to no unit gives
    // nullptr without being dereferenced.
    ClipUnit* unitOf(const struct Unit* unit)
    {
        for (auto& [number, clipUnit] : units) {
            if (&clipUnit->unit == unit) {
                return clipUnit.get();
            }
        }
        return nullptr;
    }

    void write(ClipUnit& unit, struct IOClipReq* io)
    {
        io->io_Actual = 0;
        if (writesFail) {
            io->io_Error = IOERR_SELFTEST;
            return;
        }
        if (io->io_Length > 0 && io->io_Data == nullptr) {
            io->io_Error = IOERR_BADADDRESS;
            return;
        }
        // Id 0 starts a clip and drops an unfinished one on the same unit. The new id goes back
        // into the request, so the writer's next CMD_WRITE carries on with the same clip.
        if (io->io_ClipID == 0) {
            // The first write of a new clip.
            unit.pending.clear();
            unit.pendingId = ++lastId;
            io->io_ClipID = unit.pendingId;
        } else if (io->io_ClipID != unit.pendingId) {
            io->io_Error = CBERR_OBSOLETEID;
            return;
        }
        // Writes may leave gaps, which are filled with zeros: 12 bytes at offset 0 and then 4 at
        // offset 20 give 24 bytes, with 12 to 19 zero. A write inside the existing bytes
        // overwrites them and keeps the size.
        const std::size_t end = std::size_t(io->io_Offset) + io->io_Length;
        if (unit.pending.size() < end) {
            unit.pending.resize(end, 0);
        }
        if (io->io_Length > 0) {
            std::memcpy(unit.pending.data() + io->io_Offset, io->io_Data, io->io_Length);
        }
        io->io_Actual = io->io_Length;
        io->io_Offset += io->io_Length;
    }

    void update(ClipUnit& unit, struct IOClipReq* io)
    {
        if (updatesFail) {
            io->io_Error = IOERR_SELFTEST;
            return;
        }
        // Only the id of the clip being written is accepted. Once it is published the pending id
        // is 0, so a second CMD_UPDATE with the old id is obsolete. Readers see the previous clip
        // until this point.
        if (unit.pendingId == 0 || io->io_ClipID != unit.pendingId) {
            io->io_Error = CBERR_OBSOLETEID;
            return;
        }
        unit.current = std::move(unit.pending);
        unit.pending.clear();
        unit.pendingId = 0;
        ++unit.count;
    }

    void read(ClipUnit& unit, struct IOClipReq* io)
    {
        io->io_Actual = 0;
        // Reading at or past the end is not an error: io_Actual stays 0, which is how a reader
        // sees that the clip is finished.
        if (io->io_Offset >= unit.current.size() || io->io_Data == nullptr) {
            return;
        }
        // With a 30-byte clip, a read of 10 at offset 24 gives 6 bytes and moves the offset to 30;
        // the next read gives 0.
        const ULONG actual = std::min<ULONG>(io->io_Length, ULONG(unit.current.size() - io->io_Offset));
        std::memcpy(io->io_Data, unit.current.data() + io->io_Offset, actual);
        io->io_Actual = actual;
        io->io_Offset += actual;
    }
};

// The first call creates the driver and registers the device; later calls return the same
// instance.
ClipboardDriver& driver()
{
    static const std::shared_ptr<ClipboardDriver> instance = [] {
        auto d = std::make_shared<ClipboardDriver>();
        standin::exec::registerDevice("clipboard.device", d);
        return d;
    }();
    return *instance;
}

// The caller must make sure that at + 4 does not pass the end. The bytes 00 00 00 10 give 16.
ULONG bigEndian(const std::vector<UBYTE>& bytes, std::size_t at)
{
    return ULONG(bytes[at]) << 24 | ULONG(bytes[at + 1]) << 16 | ULONG(bytes[at + 2]) << 8 | ULONG(bytes[at + 3]);
}

bool idAt(const std::vector<UBYTE>& bytes, std::size_t at, const char* id)
{
    return std::memcmp(bytes.data() + at, id, 4) == 0;
}

}  // namespace

namespace standin::clipboard::detail {
int linkClipboardDevice()
{
    driver();
    return 0;
}
}  // namespace standin::clipboard::detail

namespace standin::clipboard {

std::vector<UBYTE> clip(ULONG unit)
{
    ClipboardDriver& d = driver();
    std::lock_guard lock(d.mutex);
    return d.unitFor(unit).current;
}

std::optional<std::string> clipText(ULONG unit)
{
    const std::vector<UBYTE> bytes = clip(unit);
    if (bytes.size() < 12 || !idAt(bytes, 0, "FORM") || !idAt(bytes, 8, "FTXT")) {
        return std::nullopt;
    }
    // The FORM's length counts from byte 8. For the text "Hi!" it is 16 (type 4, chunk header 8,
    // text 3, pad 1), so end is 24; the chunk at 12 has size 3, and the next position is 12 + 8 +
    // 3 + 1 = 24, which ends the loop.
    const std::size_t end = std::min<std::size_t>(bytes.size(), std::size_t(8) + bigEndian(bytes, 4));
    std::string text;
    std::size_t at = 12;
    while (at + 8 <= end) {
        const std::size_t size = bigEndian(bytes, at + 4);
        // One chunk that runs past the end rejects the whole clip, even when text was already
        // collected.
        if (at + 8 + size > end) {
            return std::nullopt;
        }
        // Several CHRS chunks are joined and other chunks skipped; a clip with none gives an empty
        // string, not nullopt.
        if (idAt(bytes, at, "CHRS")) {
            text.append(reinterpret_cast<const char*>(bytes.data() + at + 8), size);
        }
        at += 8 + size + (size & 1);
    }
    return text;
}

ULONG clipCount(ULONG unit)
{
    ClipboardDriver& d = driver();
    std::lock_guard lock(d.mutex);
    return d.unitFor(unit).count;
}

// Counts as a new clip but, unlike CMD_UPDATE, is not offered to the desktop, and a clip being
// written stays pending.
void setClip(std::vector<UBYTE> bytes, ULONG unit)
{
    ClipboardDriver& d = driver();
    std::lock_guard lock(d.mutex);
    ClipUnit& u = d.unitFor(unit);
    u.current = std::move(bytes);
    ++u.count;
}

void failOpen(bool fail)
{
    driver();
    standin::failDeviceOpen("clipboard.device", fail);
}

void failWrites(bool fail)
{
    ClipboardDriver& d = driver();
    std::lock_guard lock(d.mutex);
    d.writesFail = fail;
}

void failUpdates(bool fail)
{
    ClipboardDriver& d = driver();
    std::lock_guard lock(d.mutex);
    d.updatesFail = fail;
}

void reset()
{
    ClipboardDriver& d = driver();
    standin::failDeviceOpen("clipboard.device", false);
    std::lock_guard lock(d.mutex);
    // The units are emptied, not erased, because open requests still point to them. lastId keeps
    // counting, so an id from before the reset is not given out again.
    for (auto& [number, unit] : d.units) {
        unit->current.clear();
        unit->pending.clear();
        unit->pendingId = 0;
        unit->count = 0;
    }
    d.writesFail = false;
    d.updatesFail = false;
}

}  // namespace standin::clipboard
