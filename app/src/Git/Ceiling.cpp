#include "Git/Ceiling.hpp"

#include "AOS/Dos/HostPath.hpp"

namespace Git {

Ceiling::Ceiling(const std::string& drawer)
{
    std::string platformDrawer = drawer;
    while (platformDrawer.size() > 1 && platformDrawer.back() == '/') {
        platformDrawer.pop_back();
    }
    std::string hostDrawer = AOS::Dos::hostPath(platformDrawer);
    while (hostDrawer.size() > 1 && hostDrawer.back() == '/') {
        hostDrawer.pop_back();
    }
    if (hostDrawer.find(':') == std::string::npos) {
        value_ = hostDrawer + "/..";
        return;
    }
    // No drawer above stands in for it: git would look through every drawer
    // up to that one, the enclosing repository among them.
    held_ = std::make_unique<AOS::Dos::HeldDrawer>(platformDrawer);
    const std::string& name = held_->hostName();
    if (name.empty() || name.find(':') != std::string::npos) {
        reason_ = held_->reason();
        held_.reset();
        return;
    }
    value_ = name + "/..";
}

}  // namespace Git
