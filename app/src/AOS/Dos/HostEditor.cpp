#include "AOS/Dos/HostEditor.hpp"

#include <dos/hosteditor.h>

namespace AOS::Dos {

std::string hostEditorCommand(std::string& why)
{
    return HostEditorCommand(why);
}

}  // namespace AOS::Dos
