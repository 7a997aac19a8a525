#include "AOS/Dos/FileReplacement.hpp"

#include <algorithm>
#include <optional>
#include <vector>

#include <dos/dos.h>
#include <dos/regularfile.h>
#include <proto/dos.h>

#include "AOS/Dos/FileHandleScope.hpp"
#include "AOS/Dos/Library.hpp"
#include "AOS/Dos/LockScope.hpp"

namespace AOS::Dos {

namespace {

// The protection bits of an existing file, to be given to the file that
// replaces it.
std::optional<LONG> protectionOf(const std::string& platformPath)
{
    const LockScope lock(platformPath, false);
    if (!lock.examined || !lock.isFile)
        return std::nullopt;
    return lock.fib.fileInfoBlock()->fib_Protection;
}

bool writeWhole(BPTR file, const std::string& text)
{
    std::size_t written = 0;
    while (written < text.size()) {
        const LONG step = static_cast<LONG>(std::min<std::size_t>(text.size() - written, 1 << 20));
        if (Write(file, text.data() + written, step) != step)
            return false;
        written += static_cast<std::size_t>(step);
    }
    return true;
}

}  // namespace

bool replaceFileText(const std::string& platformPath, const std::string& text, AtLink atLink, LONG& error,
                     std::string& reason)
{
    const std::optional<LONG> protection = protectionOf(platformPath);
    std::vector<char> pending(platformPath.size() + 128);
    FileHandleScope file(OpenNewFileBeside(platformPath.c_str(), pending.data(), static_cast<LONG>(pending.size())));
    bool written = file.handle() != 0 && writeWhole(file.handle(), text);
    // A full disk may show only when the file is closed.
    written = file.close() && written;
    if (written && protection)
        written = SetProtection(pending.data(), *protection) != 0;
    if (written) {
        written = atLink == AtLink::Refuse ? ReplaceRegularFile(pending.data(), platformPath.c_str()) != 0
                                           : ReplaceFile(pending.data(), platformPath.c_str()) != 0;
    }
    if (written)
        return true;
    error = IoErr();
    reason = Library::LastFailureText();
    if (pending[0] != '\0') {
        DeleteFile(pending.data());
        SetIoErr(error);
    }
    return false;
}

}  // namespace AOS::Dos
