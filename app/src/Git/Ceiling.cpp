#include "Git/Ceiling.hpp"

#include "AOS/Dos/HostPath.hpp"

namespace Git {

namespace {

std::string why(const std::string& failure)
{
    return "the drawer could not be held for git (" + failure +
           "), without which git would not be kept from a repository above it.";
}

}  // namespace

Ceiling::Ceiling(const std::string& drawer)
{
    std::string platformDrawer = drawer;
    while (platformDrawer.size() > 1 && platformDrawer.back() == '/') {
        platformDrawer.pop_back();
    }
    parent_ = AOS::Dos::HeldDrawer::parentOf(platformDrawer);
    auto held = AOS::Dos::HeldDrawer::in(*parent_, platformDrawer);
    if (held->held()) {
        held_ = std::move(held);
        value_ = parent_->hostName() + ":" + held_->hostName() + "/..";
        return;
    }
    const bool unnamed = held->unnamed();
    reason_ = held->reason();
    parent_.reset();
    // Any other failure leaves the drawer's name to whatever it leads to by
    // the time git starts: no git runs.
    if (!unnamed) {
        reason_ = why(reason_);
        return;
    }
    std::string hostDrawer = AOS::Dos::hostPath(platformDrawer);
    while (hostDrawer.size() > 1 && hostDrawer.back() == '/') {
        hostDrawer.pop_back();
    }
    // No drawer above stands in for a path with ":": git would look
    // through every drawer up to that one, the enclosing repository among
    // them.
    if (hostDrawer.find(':') == std::string::npos) {
        value_ = hostDrawer + "/..";
        reason_.clear();
        return;
    }
    reason_ = "its path holds \":\" and " + why(reason_);
}

}  // namespace Git
