#pragma once

#include <map>
#include <mutex>
#include <string>

namespace Git {

// Soft links in T: that lead to repository drawers, one a drawer, made when
// first asked for and removed when the object ends. git's
// GIT_CEILING_DIRECTORIES is a list parted by ":", so a drawer whose host
// path holds one cannot stand in it; a link to the drawer can, since git
// resolves each entry (links and "..") before it compares. T: is the
// program's own drawer, which no other user can write to.
class CeilingLinks {
public:
    CeilingLinks() = default;
    ~CeilingLinks();
    CeilingLinks(const CeilingLinks&) = delete;
    CeilingLinks& operator=(const CeilingLinks&) = delete;

    // The host path of the link that leads to the drawer (a platform path);
    // empty when no link can be made or its own path holds ":".
    std::string linkTo(const std::string& drawer);

private:
    std::mutex mutex_;
    // The drawer's platform path, the link's platform name.
    std::map<std::string, std::string> links_;
};

}  // namespace Git
