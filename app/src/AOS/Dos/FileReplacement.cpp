#include "AOS/Dos/FileReplacement.hpp"

#include <algorithm>
#include <vector>

#include <dos/dos.h>
#include <dos/regularfile.h>
#include <proto/dos.h>

#include "AOS/Dos/FileHandleScope.hpp"
#include "AOS/Dos/Library.hpp"

namespace AOS::Dos {

namespace {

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

// The file that is replaced: the name itself, or where a link there leads
// (the new file is made beside that one, on its file system).
bool replacedFile(const std::string& platformPath, AtLink atLink, std::string& target)
{
    if (atLink == AtLink::Refuse) {
        target = platformPath;
        return true;
    }
    // Room for a chain of links that leads far away.
    std::vector<char> end(platformPath.size() + 4096, '\0');
    if (SoftLinkEnd(platformPath.c_str(), end.data(), static_cast<LONG>(end.size())) == 0)
        return false;
    target = end.data();
    return true;
}

}  // namespace

bool replaceFileText(const std::string& platformPath, const std::string& text, AtLink atLink, LONG& error,
                     std::string& reason)
{
    std::string target;
    if (!replacedFile(platformPath, atLink, target)) {
        error = IoErr();
        reason = Library::LastFailureText();
        return false;
    }
    std::vector<char> pending(target.size() + 128);
    // Made with the old file's protection bits, so its new text is never
    // open to more readers than the old one.
    FileHandleScope file(OpenNewFileBeside(target.c_str(), pending.data(), static_cast<LONG>(pending.size())));
    bool written = file.handle() != 0 && writeWhole(file.handle(), text);
    // A full disk may show only when the file is closed.
    written = file.close() && written;
    if (written) {
        written = atLink == AtLink::Refuse ? ReplaceRegularFile(pending.data(), target.c_str()) != 0
                                           : ReplaceFile(pending.data(), target.c_str()) != 0;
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
