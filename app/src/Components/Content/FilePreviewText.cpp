#include "Components/Content/FilePreviewText.hpp"

#include <dos/regularfile.h>

#include <exec/types.h>

#include <limits>
#include <utility>

#include "AOS/Dos/HostPath.hpp"
#include "AOS/FileUtils.hpp"
#include "Core/SettingsManagerCore.hpp"

namespace Components {

std::string filePreviewText(const std::string& path)
{
    const ULONG limit = SettingsManagerCore::instance().filePreviewLimit * 1024;
    RegularFile::Reading file = RegularFile::read(AOS::Dos::hostPath(path),
                                                  limit == 0 ? std::numeric_limits<std::size_t>::max() : limit);
    if (file.kind != RegularFile::Kind::Regular || !file.reason.empty())
        return "Error opening file: " + path;
    return FileUtils::limitedText(std::move(file.text), file.cut, limit);
}

}  // namespace Components
