/*
 * Keeps a drawer held and records its host name and key, or why the hold failed. The constructor,
 * parentOf() and in() each get the hold by a different call and hand it to take(), which fills the
 * fields. lock() makes locks from the hold, and the destructor releases it.
 */
#include "AOS/Dos/HeldDrawer.hpp"

#include <dos/dos.h>
#include <dos/helddrawer.h>
#include <proto/dos.h>

#include "AOS/Dos/Library.hpp"

namespace AOS::Dos {

namespace {

// /proc/PID/fd/N of the largest numbers.
constexpr LONG NameRoom = 64;

}  // namespace

HeldDrawer::HeldDrawer(const std::string& drawer)
{
    char name[NameRoom];
    take(HoldDrawer(drawer.c_str(), name, sizeof name), name);
}

HeldDrawer::~HeldDrawer()
{
    ReleaseDrawer(hold_);
}

void HeldDrawer::take(APTR hold, const char* name)
{
    hold_ = hold;
    if (hold_ == nullptr) {
        // IoErr() is read first, before a later call can change it.
        unnamed_ = IoErr() == ERROR_NOT_IMPLEMENTED;
        reason_ = Library::LastFailureText();
        return;
    }
    hostName_ = name;
    char key[NameRoom];
    if (HeldDrawerKey(hold_, key, sizeof key) != 0) {
        key_ = key;
    }
}

std::unique_ptr<HeldDrawer> HeldDrawer::parentOf(const std::string& drawer)
{
    // The result is never null, even on failure; held() tells whether it worked.
    std::unique_ptr<HeldDrawer> above(new HeldDrawer());
    char name[NameRoom];
    above->take(HoldParentOf(drawer.c_str(), name, sizeof name), name);
    return above;
}

std::unique_ptr<HeldDrawer> HeldDrawer::in(const HeldDrawer& parent, const std::string& drawer)
{
    std::unique_ptr<HeldDrawer> below(new HeldDrawer());
    // The parent's failure is passed on, so checking the inner drawer alone still gives the
    // reason.
    if (parent.hold_ == nullptr) {
        below->reason_ = parent.reason_;
        below->unnamed_ = parent.unnamed_;
        return below;
    }
    char name[NameRoom];
    below->take(HoldDrawerIn(parent.hold_, drawer.c_str(), name, sizeof name), name);
    return below;
}

BPTR HeldDrawer::lock() const
{
    return hold_ != nullptr ? LockHeldDrawer(hold_) : 0;
}

}  // namespace AOS::Dos
