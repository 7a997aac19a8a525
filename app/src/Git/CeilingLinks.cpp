#include "Git/CeilingLinks.hpp"

#include "AOS/Dos/HostPath.hpp"
#include "AOS/Dos/Library.hpp"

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
