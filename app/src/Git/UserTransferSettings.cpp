#include "Git/UserTransferSettings.hpp"

#include <cstdlib>

#include "AOS/StringUtils.hpp"
#include "Git/Command.hpp"

namespace Git {

namespace {

bool inEnvironment(const char* name)
{
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
}

}  // namespace

std::string UserTransferSettings::configLine()
{
    return Command::fill("git config --get-regexp {}",
                         {Command::text("^(http\\..*lowspeed(limit|time)|core\\.sshcommand|ssh\\.variant)$")});
}

UserTransferSettings UserTransferSettings::read(const std::string& configLines)
{
    UserTransferSettings settings;
    for (const auto& line : StringUtils::splitLines(configLines)) {
        // Keys come in lower case; only the key counts, never the value.
        const std::string key = line.substr(0, line.find(' '));
        if (key.ends_with(".lowspeedlimit") || key.ends_with(".lowspeedtime")) {
            settings.lowSpeed = true;
        } else if (key == "core.sshcommand" || key == "ssh.variant") {
            settings.ssh = true;
        }
    }
    settings.lowSpeed = settings.lowSpeed || inEnvironment("GIT_HTTP_LOW_SPEED_LIMIT") ||
                        inEnvironment("GIT_HTTP_LOW_SPEED_TIME");
    settings.ssh = settings.ssh || inEnvironment("GIT_SSH") || inEnvironment("GIT_SSH_COMMAND") ||
                   inEnvironment("GIT_SSH_VARIANT");
    return settings;
}

}  // namespace Git
