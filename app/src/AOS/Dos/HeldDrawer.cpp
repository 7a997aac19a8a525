#include "AOS/Dos/HeldDrawer.hpp"

#include <dos/helddrawer.h>

#include "AOS/Dos/Library.hpp"

namespace AOS::Dos {

HeldDrawer::HeldDrawer(const std::string& drawer)
{
    // /proc/PID/fd/N of the largest numbers.
    char name[64];
    hold_ = HoldDrawer(drawer.c_str(), name, sizeof name);
    if (hold_ != nullptr) {
        hostName_ = name;
    } else {
        reason_ = Library::LastFailureText();
    }
}

HeldDrawer::~HeldDrawer()
{
    ReleaseDrawer(hold_);
}

}  // namespace AOS::Dos
