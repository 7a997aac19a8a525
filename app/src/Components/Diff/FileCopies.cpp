#include "Components/Diff/FileCopies.hpp"

#include "AOS/Exec/ClipboardDeviceScope.hpp"
#include "AOS/FileUtils.hpp"
#include "Core/RepositoryManagerCore.hpp"

namespace Components::FileCopies {

namespace {

void copy(const std::string& text)
{
    AOS::Exec::ClipboardDeviceScope::instance().writeText(text);
}

}  // namespace

void copyFileName(const std::string& path)
{
    const auto slash = path.rfind('/');
    copy(slash == std::string::npos ? path : path.substr(slash + 1));
}

void copyFullFilePath(const std::string& path)
{
    copy(FileUtils::addPathSeparator(RepositoryManagerCore::instance().getCurrent().path) + path);
}

void copyRelativeFilePath(const std::string& path)
{
    copy(path);
}

}  // namespace Components::FileCopies
