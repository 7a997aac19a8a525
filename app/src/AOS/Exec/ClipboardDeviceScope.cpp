/*
 * Writes text to the primary clipboard unit as an IFF FTXT clip. One shared instance, opened on
 * first use, keeps the device open until closeInstance. writeText sends the clip piece by piece
 * through a single request and ends it with an update.
 */
#include "AOS/Exec/ClipboardDeviceScope.hpp"

#include <memory>
#include <stdexcept>

#include <devices/clipboard.h>
#include <proto/exec.h>

namespace AOS::Exec {

// The request needs the port and OpenDevice needs the request. Members are initialised in the
// order of their declaration, so the class must declare them in this order.
ClipboardDeviceScope::ClipboardDeviceScope(bool throwOnError)
    : port(true),
      request(port.port(), true),
      openError(OpenDevice("clipboard.device", PRIMARY_CLIP, reinterpret_cast<struct IORequest*>(request.request()), 0))
{
    if (openError != 0 && throwOnError) {
        throw std::runtime_error("AOS::Exec::ClipboardDeviceScope::ClipboardDeviceScope(bool) OpenDevice(\"clipboard.device\", ...) failed!");
    }
}

ClipboardDeviceScope::~ClipboardDeviceScope()
{
    if (openError == 0) {
        CloseDevice(reinterpret_cast<struct IORequest*>(request.request()));
    }
}

namespace {

std::unique_ptr<ClipboardDeviceScope>& holder()
{
    static std::unique_ptr<ClipboardDeviceScope> scope;
    return scope;
}

}  // namespace

ClipboardDeviceScope& ClipboardDeviceScope::instance()
{
    // A constructor that throws leaves the holder empty, so the next copy
    // tries to open the device again.
    std::unique_ptr<ClipboardDeviceScope>& scope = holder();
    if (scope == nullptr) {
        scope = std::make_unique<ClipboardDeviceScope>();
    }
    return *scope;
}

// References obtained from instance() dangle after this; a later instance() call opens the device
// anew.
void ClipboardDeviceScope::closeInstance()
{
    holder().reset();
}

bool ClipboardDeviceScope::write(const void* data, ULONG length)
{
    if (openError != 0) {
        return false;
    }
    struct IOClipReq* io = request.request();
    io->io_Command = CMD_WRITE;
    io->io_Data = static_cast<STRPTR>(const_cast<void*>(data));
    io->io_Length = length;
    DoIO(reinterpret_cast<struct IORequest*>(io));
    return io->io_Actual == length && io->io_Error == 0;
}

bool ClipboardDeviceScope::writeLong(const ULONG& value)
{
    // IFF numbers are stored with the highest byte first, so the bytes are taken out by shifts and
    // do not depend on the processor's byte order.
    const UBYTE bytes[4] = {
        static_cast<UBYTE>(value >> 24),
        static_cast<UBYTE>(value >> 16),
        static_cast<UBYTE>(value >> 8),
        static_cast<UBYTE>(value),
    };
    return write(bytes, sizeof(bytes));
}

bool ClipboardDeviceScope::writeId(const char* id)
{
    return write(id, 4);
}

bool ClipboardDeviceScope::update()
{
    if (openError != 0) {
        return false;
    }
    struct IOClipReq* io = request.request();
    io->io_Command = CMD_UPDATE;
    io->io_Data = nullptr;
    io->io_Length = 0;
    DoIO(reinterpret_cast<struct IORequest*>(io));
    return io->io_Error == 0;
}

bool ClipboardDeviceScope::writeText(const std::string& text)
{
    // The FORM's size field must hold the text, the pad byte and 12 bytes.
    if (text.empty() || text.size() > 0xFFFFFFFFu - 13) {
        return false;
    }
    const ULONG length = static_cast<ULONG>(text.size());
    // For 5 bytes of text padded is 6 and the FORM size 18: "FTXT", "CHRS" and the length field
    // take 12. The CHRS length itself stays 5, as IFF does not count the pad byte there.
    const ULONG padded = length + (length & 1);

    struct IOClipReq* io = request.request();
    // A ClipID of 0 starts a new clip; the device then moves io_Offset on with each write, so the
    // pieces follow one another.
    io->io_ClipID = 0;
    io->io_Offset = 0;

    bool written = true;
    // Unlike &&, this form makes each call even after a failed one, so the update still ends the
    // clip and the result tells whether all steps worked.
    written &= writeId("FORM");
    written &= writeLong(padded + 12);
    written &= writeId("FTXT");
    written &= writeId("CHRS");
    written &= writeLong(length);
    written &= write(text.data(), length);
    if (length & 1) {
        const UBYTE pad = 0;
        written &= write(&pad, 1);
    }
    written &= update();
    return written;
}

}  // namespace AOS::Exec
