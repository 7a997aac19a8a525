#include "Components/Content/FilePreviewText.hpp"

#include <exec/types.h>

#include <limits>
#include <utility>

#include "AOS/Dos/RegularFile.hpp"
#include "AOS/FileUtils.hpp"
#include "Core/SettingsManagerCore.hpp"

namespace Components {

std::string filePreviewText(const std::string& path)
{
    const ULONG limit = SettingsManagerCore::instance().filePreviewLimit * 1024;
    // Only a plain file is opened, and read no further than the limit, even
    // within a line.
    AOS::Dos::RegularFile::Reading file =
        AOS::Dos::RegularFile::read(path, limit == 0 ? std::numeric_limits<std::size_t>::max() : limit);
    if (file.kind != AOS::Dos::RegularFile::Kind::Regular || !file.reason.empty())
        return "Error opening file: " + path;
    return FileUtils::limitedText(std::move(file.text), file.cut, limit);
}

}  // namespace Components
