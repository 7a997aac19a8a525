#include "Git/CeilingLinks.hpp"

#include "AOS/Dos/HostPath.hpp"
#include "AOS/Dos/Library.hpp"
#include "AOS/Dos/RegularFile.hpp"

namespace Git {

CeilingLinks::~CeilingLinks()
{
    for (const auto& [drawer, link] : links_) {
        AOS::Dos::Library::DeleteFile(link);
    }
}

std::string CeilingLinks::linkTo(const std::string& drawer)
{
    const std::lock_guard lock(mutex_);
    auto known = links_.find(drawer);
    // A link that went (T: emptied under the program) is made again: git
    // would pass over an entry that leads nowhere.
    if (known != links_.end() && AOS::Dos::RegularFile::linkTarget(known->second).empty()) {
        links_.erase(known);
        known = links_.end();
    }
    if (known == links_.end()) {
        const std::string link = "T:" + AOS::Dos::Library::UniqueName("quillmere.ceiling");
        if (!AOS::Dos::Library::MakeSoftLink(link, drawer)) {
            return {};
        }
        known = links_.emplace(drawer, link).first;
    }
    const std::string linkPath = AOS::Dos::hostPath(known->second);
    return linkPath.find(':') == std::string::npos ? linkPath : std::string();
}

}  // namespace Git
