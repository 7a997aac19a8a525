#pragma once

#include <string>
#include <vector>

namespace Git {

// What the user's own configuration and environment say about the limits
// of a transfer, read once for each command that talks to a remote: where
// the user sets a limit that git applies, it wins over the program's.
struct UserTransferSettings {
    // curl's low-speed limit, which git's http helpers set only with both
    // values above 0, each from GIT_HTTP_LOW_SPEED_LIMIT and
    // GIT_HTTP_LOW_SPEED_TIME or else from http[.<url>].lowSpeedLimit and
    // http[.<url>].lowSpeedTime as git matches them to the remote's
    // address: set for every http(s) and ftp(s) address the command may
    // reach (lowSpeedFor).
    bool lowSpeed = false;
    // Whether the configuration names any low-speed key, for any address:
    // only then are the addresses looked at.
    bool lowSpeedKeys = false;
    // The ssh that git starts (core.sshCommand, ssh.variant, GIT_SSH,
    // GIT_SSH_COMMAND, GIT_SSH_VARIANT): a variant other than OpenSSH takes
    // no -o options, and core.sshCommand would win over the user's GIT_SSH.
    bool ssh = false;

    // The git config line that lists the settings read here.
    static std::string configLine();
    // From that line's output (git config --get-regexp lines: key, blank,
    // value) and the program's environment. lowSpeed is set only where the
    // environment alone sets both values.
    static UserTransferSettings read(const std::string& configLines);

    // Whether git's http helpers get a low-speed limit for an address:
    // urlmatchLines is the output of urlmatchLine(address) ("key value"
    // lines, the keys in lower case), which the environment's values win
    // over. An address of another scheme needs none (true).
    static bool lowSpeedFor(const std::string& address, const std::string& urlmatchLines);
    // The git config line that gives the http settings git applies to an
    // address.
    static std::string urlmatchLine(const std::string& address);
    // Whether git reaches the address through its http helpers.
    static bool usesHttpHelpers(const std::string& address);
    // The addresses in git remote --verbose output ("name<TAB>address
    // (fetch)"), each once.
    static std::vector<std::string> remoteAddresses(const std::string& remoteLines);
};

}  // namespace Git
