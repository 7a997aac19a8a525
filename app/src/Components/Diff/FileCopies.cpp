/*
 * Turns a repository path into the text its kind asks for and writes that to the clipboard.
 */
#include "Components/Diff/FileCopies.hpp"

#include "AOS/Exec/ClipboardDeviceScope.hpp"
#include "AOS/FileUtils.hpp"
#include "Core/RepositoryManagerCore.hpp"

namespace Components::FileCopies {

void copy(Kind kind, const std::string& path)
{
    std::string text = path;
    if (kind == Kind::FileName) {
        // "src/core/main.c" gives "main.c"; a path without a slash is already the name.
        const auto slash = path.rfind('/');
        text = slash == std::string::npos ? path : path.substr(slash + 1);
    } else if (kind == Kind::FullFilePath) {
        text = FileUtils::addPathSeparator(RepositoryManagerCore::instance().getCurrent().path) + path;
    }
    AOS::Exec::ClipboardDeviceScope::instance().writeText(text);
}

}  // namespace Components::FileCopies
