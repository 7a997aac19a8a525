#pragma once

#include <memory>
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

    // The drawer the last part of drawer (a platform path) lies in, found
    // by name; not held() when it cannot be.
    static std::unique_ptr<HeldDrawer> parentOf(const std::string& drawer);
    // The drawer the last part of drawer leads to in parent (held by
    // parentOf(drawer)), through a link as the name would go; never parent
    // itself nor a drawer above it (HoldDrawerIn).
    static std::unique_ptr<HeldDrawer> in(const HeldDrawer& parent, const std::string& drawer);

    bool held() const { return hold_ != nullptr; }
    // The drawer's host name while held, with no ":" in it; empty when it
    // could not be held (reason() says why).
    const std::string& hostName() const { return hostName_; }
    const std::string& reason() const { return reason_; }
    // Not held because the host names no holds to its programs (no /proc,
    // or the process's entries closed to them), not for the drawer's sake.
    bool unnamed() const { return unnamed_; }
    // The drawer's identity (the same for every hold or opening of one
    // drawer: DeletionDrawer::key()); empty when not held.
    const std::string& key() const { return key_; }
    // A new lock on the drawer itself, for a command to start in
    // (LockHeldDrawer); 0 when not held or when it cannot be made.
    BPTR lock() const;

private:
    HeldDrawer() = default;
    void take(APTR hold, const char* name);

    APTR hold_ = nullptr;
    std::string hostName_;
    std::string reason_;
    std::string key_;
    bool unnamed_ = false;
};

}  // namespace AOS::Dos
