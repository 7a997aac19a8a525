#include "AOS/Dos/HostEditor.hpp"

#include <vector>

#include <dos/dos.h>
#include <dos/hosteditor.h>
#include <proto/dos.h>

#include "AOS/Dos/Library.hpp"

namespace AOS::Dos {

std::string hostEditorCommand(std::string& why)
{
    why.clear();
    // The command quotes the editor's path and arguments: room for long ones.
    std::vector<char> text(64 * 1024);
    if (HostEditorCommand(text.data(), static_cast<LONG>(text.size())))
        return text.data();
    why = IoErr() == ERROR_OBJECT_NOT_FOUND ? std::string(text.data()) : Library::LastFailureText();
    return {};
}

}  // namespace AOS::Dos
