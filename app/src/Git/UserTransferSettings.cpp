/*
 * Finds out whether git's low-speed abort is in force for a transfer and whether the user has set
 * up ssh in their own way. The functions either build a git command line or interpret the output
 * of one; running it is left to the caller. configLine() pairs with read(), which gives the
 * general picture, and urlmatchLine() pairs with lowSpeedFor(), which decides for one address.
 * Both also consult the process environment at the moment of the call.
 */
#include "Git/UserTransferSettings.hpp"

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "AOS/StringUtils.hpp"
#include "Git/Command.hpp"

namespace Git {

namespace {

const char* const limitVariable = "GIT_HTTP_LOW_SPEED_LIMIT";
const char* const timeVariable = "GIT_HTTP_LOW_SPEED_TIME";

bool inEnvironment(const char* name)
{
    const char* value = std::getenv(name);
    // An empty variable counts as unset, while "0" counts as set and can therefore switch off a
    // configured limit in lowSpeedFor().
    return value != nullptr && *value != '\0';
}

// A variable's value as git reads it (strtol): 0 when unset.
long fromEnvironment(const char* name)
{
    const char* value = std::getenv(name);
    return value != nullptr ? std::strtol(value, nullptr, 10) : 0;
}

// A configuration value as git reads an integer: digits with an optional
// sign and a k, m or g unit; 0 for anything else (git refuses it and the
// transfer fails without any limit to wait for).
long configNumber(const std::string& text)
{
    std::size_t end = 0;
    long value = 0;
    try {
        // stol throws for text without a number and for one too large for long; both end as 0.
        // Otherwise end marks where the unit starts: "1k" gives 1 and "k", hence 1024.
        value = std::stol(text, &end, 10);
    } catch (const std::exception&) {
        return 0;
    }
    const std::string unit = text.substr(end);
    if (unit.empty()) {
        return value;
    }
    if (unit.size() != 1) {
        return 0;
    }
    switch (std::tolower(static_cast<unsigned char>(unit.front()))) {
    case 'k': return value * 1024;
    case 'm': return value * 1024 * 1024;
    case 'g': return value * 1024 * 1024 * 1024;
    default: return 0;
    }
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
        // Keys come in lower case; only the key counts here, never the value.
        const std::string key = line.substr(0, line.find(' '));
        // The plain "http.lowspeedlimit" passes too, its one dot serving both tests. A key found
        // here does not tell which addresses it covers.
        if (key.starts_with("http.") && (key.ends_with(".lowspeedlimit") || key.ends_with(".lowspeedtime"))) {
            settings.lowSpeedKeys = true;
        } else if (key == "core.sshcommand" || key == "ssh.variant") {
            settings.ssh = true;
        }
    }
    // Both must be positive, as git needs a limit and a time to abort. When this is true,
    // lowSpeedFor() also answers true for every address under the same environment.
    settings.lowSpeed = fromEnvironment(limitVariable) > 0 && fromEnvironment(timeVariable) > 0;
    settings.ssh = settings.ssh || inEnvironment("GIT_SSH") || inEnvironment("GIT_SSH_COMMAND") ||
                   inEnvironment("GIT_SSH_VARIANT");
    return settings;
}

bool UserTransferSettings::usesHttpHelpers(const std::string& address)
{
    const auto colon = address.find("://");
    // Scp addresses and local paths have no "://" and so never count as HTTP.
    if (colon == std::string::npos) {
        return false;
    }
    std::string scheme = address.substr(0, colon);
    std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return scheme == "http" || scheme == "https" || scheme == "ftp" || scheme == "ftps";
}

bool UserTransferSettings::lowSpeedFor(const std::string& address, const std::string& urlmatchLines)
{
    // The http settings act only in git's curl-based helpers, so for other transports the answer
    // is true without reading the lines.
    if (!usesHttpHelpers(address)) {
        return true;
    }
    long limit = 0;
    long time = 0;
    for (const auto& line : StringUtils::splitLines(urlmatchLines)) {
        const auto blank = line.find(' ');
        const std::string key = line.substr(0, blank);
        const std::string value = blank == std::string::npos ? std::string() : line.substr(blank + 1);
        // --get-urlmatch has already chosen the best match and prints the key without its address
        // part, so an exact comparison suffices. A missing key leaves its value at 0.
        if (key == "http.lowspeedlimit") {
            limit = configNumber(value);
        } else if (key == "http.lowspeedtime") {
            time = configNumber(value);
        }
    }
    // The environment wins over the configuration, value by value.
    if (inEnvironment(limitVariable)) {
        limit = fromEnvironment(limitVariable);
    }
    if (inEnvironment(timeVariable)) {
        time = fromEnvironment(timeVariable);
    }
    // With "1k" and "30" configured but GIT_HTTP_LOW_SPEED_TIME set to "0", limit is 1024 and time
    // 0, so the answer is false.
    return limit > 0 && time > 0;
}

std::string UserTransferSettings::urlmatchLine(const std::string& address)
{
    return Command::fill("git config --get-urlmatch http {}", {Command::text(address)});
}

std::vector<std::string> UserTransferSettings::remoteAddresses(const std::string& remoteLines)
{
    std::vector<std::string> addresses;
    for (const auto& line : StringUtils::splitLines(remoteLines)) {
        const auto tab = line.find('\t');
        // The last " (" is taken, so an address containing one stays whole. In "origin", a tab,
        // "/srv/a (fetch)", tab is 6 and kind 13, which cuts out 13 - 6 - 1 = 6 characters.
        const auto kind = line.rfind(" (");
        if (tab == std::string::npos || kind == std::string::npos || kind <= tab) {
            continue;
        }
        std::string address = line.substr(tab + 1, kind - tab - 1);
        // Fetch and push lines often repeat one address; it is kept once, in the order first seen.
        if (std::find(addresses.begin(), addresses.end(), address) == addresses.end()) {
            addresses.push_back(std::move(address));
        }
    }
    return addresses;
}

}  // namespace Git
