/*
 * Splits a remote address into protocol, user, host, owner and repository, and builds the web
 * pages of the known hosting services from those parts. Parsing runs once, in the constructor, and
 * consumes a working copy from the left, so each step relies on what the earlier ones cut off. A
 * refused address raises no error here; it only keeps valid false. The page builders all go
 * through getHostWebUrl(), whose empty result is their sign to return nothing.
 */
#include "Git/TypedRemote.hpp"

#include "AOS/StringUtils.hpp"

// The header's extern declarations give these constants external linkage; a namespace-scope const
// would otherwise be private to this source file.
const std::string GitHubHost = "github.com";
const std::string GitLabHost = "gitlab.com";
const std::string BitbucketHost = "bitbucket.org";

namespace Git {

namespace {

// Percent-encodes every byte of a part of a web address except the
// unreserved characters and "/" (a branch's "/" separates path segments of
// the hosts' pages). With keepPercent a "%" stays as it is: the part comes
// from an address, which is address text already.
std::string encodeAddressPart(const std::string& part, bool keepPercent)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string encoded;
    for (const char c : part) {
        // Bytes above 127 would be negative where char is signed, and the shift below would then
        // give an index outside digits.
        const auto byte = static_cast<unsigned char>(c);
        const bool plain = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
                           (byte >= '0' && byte <= '9') || byte == '-' || byte == '.' || byte == '_' ||
                           byte == '~' || byte == '/' || (keepPercent && byte == '%');
        if (plain) {
            encoded += c;
        } else {
            // The high half of the byte comes first: "#" is 0x23 and becomes "%23", so "fix/a#1"
            // turns into "fix/a%231".
            encoded += '%';
            encoded += digits[byte >> 4];
            encoded += digits[byte & 0xF];
        }
    }
    return encoded;
}

std::string encodeBranch(const std::string& branch)
{
    // A branch is a plain name, not address text, so its own "%" must be encoded too: "50%"
    // becomes "50%25".
    return encodeAddressPart(branch, false);
}

}  // namespace

// Building the member url parses the address at once. The type text is stored as given and is
// independent of url.type, which comes from the host.
TypedRemote::TypedRemote(const std::string& name, const std::string& url, const std::string& type)
    : name(name), url(url), type(type) {}

TypedRemote::Url::Url(const std::string& text) : url(text) {
    // Trimming has to come first, because parse() judges the first character and the ".git"
    // ending.
    StringUtils::trim(url);
    parse();
}

// Each rule that fails leaves valid false; the fields found so far stay.
void TypedRemote::Url::parse() {
    // An address that begins with "-" would reach git as an option.
    if (url.empty() || url.front() == '-') {
        return;
    }
    std::string rest = url;

    // Form.
    const auto at = rest.find('@');
    if (at != std::string::npos) {
        if (rest.find('/') < at) {
            return;
        }
        protocol = Protocol::Ssh;
        user = rest.substr(0, at);
        rest.erase(0, at + 1);
    } else {
        const std::string scheme = StringUtils::toLower(rest.substr(0, 8));
        if (scheme.starts_with("http://")) {
            protocol = Protocol::Http;
            rest.erase(0, 7);
        } else if (scheme.starts_with("https://")) {
            protocol = Protocol::Https;
            rest.erase(0, 8);
        } else {
            return;
        }
    }

    // Host.
    if (rest.empty() || rest.front() == '.' || rest.front() == '/' || rest.front() == ':') {
        return;
    }
    const char separator = protocol == Protocol::Ssh ? ':' : '/';
    const auto end = rest.find(separator);
    const auto dot = rest.find('.');
    if (end == std::string::npos) {
        // A host without any path is still recorded and gets its service type below, so
        // getHostName() can name it, but the missing path then keeps the address invalid.
        if (rest.back() == '.' || dot == std::string::npos) {
            return;
        }
        host = rest;
        rest.clear();
    } else {
        // The separator cannot be at position 0, since a leading one was refused above, so
        // rest[end - 1] exists. The first dot must lie inside the host: "git@box:me/a.b" is
        // refused because its only dot comes after the colon.
        if (rest[end - 1] == '.' || dot == std::string::npos || dot > end) {
            return;
        }
        if (protocol == Protocol::Ssh && rest.find('/') < end) {
            return;
        }
        host = rest.substr(0, end);
        rest.erase(0, end + 1);
    }

    // Service.
    if (host == GitHubHost) {
        type = Type::GitHub;
    } else if (host == GitLabHost) {
        type = Type::GitLab;
    } else if (host == BitbucketHost) {
        type = Type::Bitbucket;
    } else {
        type = Type::Git;
    }

    // Path: exactly owner "/" repository.
    if (rest.empty() || rest.front() == '/') {
        return;
    }
    const auto slash = rest.find('/');
    if (slash == std::string::npos) {
        owner = rest;
        return;
    }
    owner = rest.substr(0, slash);
    rest.erase(0, slash + 1);
    // Deeper paths and a trailing "/" end here with owner set and repository empty:
    // "group/sub/app" leaves "sub/app" in rest.
    if (rest.empty() || rest.find('/') != std::string::npos) {
        return;
    }
    // The name is the clone's drawer in the chosen parent: empty, "." or
    // ".." would name the parent itself or its parent.
    const std::string name = rest.ends_with(".git") ? rest.substr(0, rest.size() - 4) : rest;
    // The check follows the removal of the ending, so "..git" is caught as well: without its last
    // four characters it is ".".
    if (name.empty() || name == "." || name == "..") {
        return;
    }
    repository = name;

    // The known services take scp addresses only for their user "git"; an
    // scp address without a user ("@host:...") is taken nowhere.
    if (protocol == Protocol::Ssh && (user.empty() || (isKnownService() && user != "git"))) {
        return;
    }
    valid = true;
}

bool TypedRemote::Url::isKnownService() const {
    return type == Type::GitHub || type == Type::GitLab || type == Type::Bitbucket;
}

std::string TypedRemote::Url::getHostWebUrl() const {
    if (!valid || !isKnownService()) {
        return {};
    }
    return "https://" + host + "/" + encodeAddressPart(owner, true) + "/" + encodeAddressPart(repository, true);
}

std::string TypedRemote::Url::getHostName() const {
    switch (type) {
    case Type::GitHub:
        return "GitHub";
    case Type::GitLab:
        return "GitLab";
    case Type::Bitbucket:
        return "Bitbucket";
    default:
        return {};
    }
}

std::string TypedRemote::Url::getNewIssueUrl() const {
    const std::string base = getHostWebUrl();
    if (base.empty()) {
        return {};
    }
    // A non-empty base implies a known service, so in this switch and those below default means
    // Bitbucket.
    switch (type) {
    case Type::GitHub:
        return base + "/issues/new";
    case Type::GitLab:
        return base + "/-/issues/new";
    default:
        return base + "/jira";
    }
}

std::string TypedRemote::Url::getCreatePullRequestUrl(std::string branch) const {
    const std::string base = getHostWebUrl();
    if (base.empty()) {
        return {};
    }
    // Some of these pages take the branch as a query value; encoding turns an "&" in its name into
    // "%26", which cannot begin another parameter.
    branch = encodeBranch(branch);
    switch (type) {
    case Type::GitHub:
        return base + "/pull/new/" + branch;
    case Type::GitLab:
        return base + "/-/merge_requests/new?merge_request%5Bsource_branch%5D=" + branch;
    default:
        return base + "/pull-requests/new?source=" + branch + "&event_source=branch_list";
    }
}

std::string TypedRemote::Url::getCompareBranchUrl(std::string branch) const {
    const std::string base = getHostWebUrl();
    if (base.empty()) {
        return {};
    }
    branch = encodeBranch(branch);
    switch (type) {
    case Type::GitHub:
        return base + "/compare/" + branch;
    case Type::GitLab:
        return base + "/-/compare?from=" + branch;
    default:
        return base + "/branch/" + branch;
    }
}

std::string TypedRemote::Url::getViewBranchUrl(std::string branch) const {
    const std::string base = getHostWebUrl();
    if (base.empty()) {
        return {};
    }
    branch = encodeBranch(branch);
    switch (type) {
    case Type::GitHub:
        return base + "/tree/" + branch;
    case Type::GitLab:
        return base + "/-/tree/" + branch;
    default:
        return base + "/src/branch/" + branch;
    }
}

} // namespace Git
