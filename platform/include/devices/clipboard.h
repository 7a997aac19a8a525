#ifndef DEVICES_CLIPBOARD_H
#define DEVICES_CLIPBOARD_H

// clipboard.device: clips kept in memory, one per unit.
//
// Open a unit with OpenDevice("clipboard.device", unit, request, 0) on a
// request made with CreateExtIO(port, sizeof(struct IOClipReq)).
// CMD_WRITE stores io_Length bytes of io_Data at io_Offset of the clip being
// written and advances io_Offset by what it stored (io_Actual); the first write
// of a clip (io_ClipID 0, io_Offset 0) starts a new one. CMD_UPDATE ends the
// clip: it becomes the unit's current clip with a new id in io_ClipID.
// CMD_READ copies from the current clip at io_Offset into io_Data (io_Length
// bytes at most), advancing io_Offset; io_Actual is 0 past its end. Bytes are
// stored as given: IFF lengths are big-endian because the writer makes them so.

#include <exec/io.h>
#include <exec/types.h>

#define PRIMARY_CLIP 0

struct IOClipReq {
    struct Message io_Message;
    struct Device* io_Device;
    struct Unit* io_Unit;
    UWORD io_Command;
    UBYTE io_Flags;
    BYTE io_Error;
    ULONG io_Actual;
    ULONG io_Length;
    STRPTR io_Data;
    ULONG io_Offset;
    LONG io_ClipID;
};

#define CBERR_OBSOLETEID 1

// The device registers itself by name; this reference makes sure that a
// program using the clipboard links it in.
namespace standin::clipboard::detail {
int linkClipboardDevice();
inline const int clipboardDeviceLinked = linkClipboardDevice();
}  // namespace standin::clipboard::detail

#endif
