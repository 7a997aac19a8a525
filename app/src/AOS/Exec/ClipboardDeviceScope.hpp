#pragma once

#include <string>

#include <exec/types.h>

#include "AOS/AmigaLib/IOClipReqScope.hpp"
#include "AOS/AmigaLib/MsgPortScope.hpp"

namespace AOS::Exec {

// Unit 0 of clipboard.device, open for the scope's lifetime, and the writer
// of one text as an IFF FORM FTXT with a single CHRS chunk.
class ClipboardDeviceScope {
public:
    // A port or request that cannot be made always throws; a device that
    // cannot be opened throws only with throwOnError.
    explicit ClipboardDeviceScope(bool throwOnError);
    ClipboardDeviceScope() : ClipboardDeviceScope(true) {}
    ~ClipboardDeviceScope();
    ClipboardDeviceScope(const ClipboardDeviceScope&) = delete;
    ClipboardDeviceScope& operator=(const ClipboardDeviceScope&) = delete;

    // The program's one clipboard writer, opened on first use and closed at
    // exit. When opening throws, the next call tries again.
    static ClipboardDeviceScope& instance();
    // For test programs that run many tests in one process: closes the
    // device, so that the next use opens it again as a fresh process does.
    // The program never calls it.
    static void closeInstance();

    bool isOpen() const { return openError == 0; }

    // One CMD_WRITE; true when every byte was written without error.
    bool write(const void* data, ULONG length);
    // The number's 4 bytes, most significant first.
    bool writeLong(const ULONG& value);
    // The first 4 characters of a chunk identifier.
    bool writeId(const char* id);
    // CMD_UPDATE: ends the clip.
    bool update();

    // Writes the text as the clipboard's new clip. An empty text writes
    // nothing. A failing write does not stop the sequence, and the update is
    // always sent. True when the whole clip was written and taken.
    bool writeText(const std::string& text);

private:
    AOS::AmigaLib::MsgPortScope port;
    AOS::AmigaLib::IOClipReqScope request;
    BYTE openError;
};

}  // namespace AOS::Exec
