#pragma once

#include <memory>
#include <string>

#include "AOS/Dos/HeldDrawer.hpp"

namespace Git {

// The value of GIT_CEILING_DIRECTORIES that keeps git in a drawer, for as
// long as the object lives. git looks for its repository from its directory
// upwards and stops below the drawers of that list. It resolves each of them
// (links and "..") before it compares it with its own, resolved, directory:
// the drawer's ".." stops it right above the drawer however its path was
// spelt. The list is parted by ":", so a drawer whose host path holds one is
// named by the name of a hold on it (HeldDrawer): that name leads to the
// drawer until git and every program it starts have ended, however the
// names on the drawer's path change meanwhile, and a name git cannot
// resolve would drop the entry and let git look above the drawer.
class Ceiling {
public:
    // drawer: a platform path.
    explicit Ceiling(const std::string& drawer);

    // Empty when no value keeps git in the drawer (reason() says why).
    const std::string& value() const { return value_; }
    const std::string& reason() const { return reason_; }

private:
    std::unique_ptr<AOS::Dos::HeldDrawer> held_;
    std::string value_;
    std::string reason_;
};

}  // namespace Git
