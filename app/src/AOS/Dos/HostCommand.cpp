#include "AOS/Dos/HostCommand.hpp"

#include <dos/hostcommand.h>

#include "AOS/Dos/HostPath.hpp"
#include "AOS/Dos/LockScope.hpp"
#include "AOS/Dos/ShellQuote.hpp"
#include "AOS/FileUtils.hpp"

namespace AOS::Dos {

bool isHostCommand(const std::string& command, const std::string& directory)
{
    const LockScope lock(directory, false, LockScope::Contents::Unread);
    return lock.lock != 0 && IsHostCommand(command.c_str(), lock.lock) != 0;
}

std::string commandFileArgument(const std::string& command, const std::string& directory, const std::string& path)
{
    if (isHostCommand(command, directory)) {
        // Absolute: no name reads as an option, and a ":" in it is a plain
        // character on the host.
        return quoteArgument(hostPath(FileUtils::addPathSeparator(directory) + path));
    }
    return fileArgument(directory, path);
}

}  // namespace AOS::Dos
