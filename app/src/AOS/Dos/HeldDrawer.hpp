#pragma once

#include <string>

#include <exec/types.h>

namespace AOS::Dos {

// A drawer kept open while the object lives (HoldDrawer), named to host
// programs by a host name that leads to that very drawer meanwhile,
// whatever becomes of the names on its path.
class HeldDrawer {
public:
    // drawer: a platform path.
    explicit HeldDrawer(const std::string& drawer);
    ~HeldDrawer();
    HeldDrawer(const HeldDrawer&) = delete;
    HeldDrawer& operator=(const HeldDrawer&) = delete;

    // The drawer's host name while held, with no ":" in it; empty when it
    // could not be held (reason() says why).
    const std::string& hostName() const { return hostName_; }
    const std::string& reason() const { return reason_; }

private:
    APTR hold_ = nullptr;
    std::string hostName_;
    std::string reason_;
};

}  // namespace AOS::Dos
