#pragma once

#include <string>

namespace Git {

// What the user's own configuration and environment say about the limits
// of a transfer, read once for each command that talks to a remote: where
// the user sets a limit, it wins over the program's.
struct UserTransferSettings {
    // curl's low-speed limit or time for git's http helpers
    // (http[.<url>].lowSpeedLimit, http[.<url>].lowSpeedTime,
    // GIT_HTTP_LOW_SPEED_LIMIT, GIT_HTTP_LOW_SPEED_TIME).
    bool lowSpeed = false;
    // The ssh that git starts (core.sshCommand, ssh.variant, GIT_SSH,
    // GIT_SSH_COMMAND, GIT_SSH_VARIANT): a variant other than OpenSSH takes
    // no -o options, and core.sshCommand would win over the user's GIT_SSH.
    bool ssh = false;

    // The git config line that lists the settings read here.
    static std::string configLine();
    // From that line's output (git config --get-regexp lines: key, blank,
    // value) and the program's environment.
    static UserTransferSettings read(const std::string& configLines);
};

}  // namespace Git
