#pragma once

#include <cstdint>
#include <string>

namespace Git {

// A named remote with its parsed address.
class TypedRemote {
public:
    // Hosting service of an address.
    enum class Type : std::uint32_t {
        Undefined = 0,
        Git = 1, // a host that is none of the three known services
        GitHub = 2,
        GitLab = 3,
        Bitbucket = 4,
    };

    // A remote address split into its parts. Only the scp form
    // (user@host:owner/repository) and http or https addresses are
    // understood; every other address is not valid.
    struct Url {
        enum class Protocol : std::uint32_t {
            None = 0,
            Ssh = 1, // scp form
            Http = 2,
            Https = 3,
        };

        std::string url; // the address, trimmed
        Protocol protocol = Protocol::None;
        Type type = Type::Undefined;
        std::string host;
        std::string user; // scp form only
        std::string owner;
        std::string repository; // without a ".git" ending
        bool valid = false;

        Url() = default;
        explicit Url(const std::string& text);

        // The web addresses of a valid address on a known service, each part
        // put into them percent-encoded (a branch's "/" kept); the empty text
        // for any other address. They never throw, so views may ask for
        // them while an event is being delivered.
        std::string getHostWebUrl() const;
        std::string getNewIssueUrl() const;
        std::string getCreatePullRequestUrl(std::string branch) const;
        std::string getCompareBranchUrl(std::string branch) const;
        std::string getViewBranchUrl(std::string branch) const;

        // "GitHub", "GitLab" or "Bitbucket" after the service type alone;
        // empty for other hosts.
        std::string getHostName() const;

    private:
        void parse();
        bool isKnownService() const;
    };

    std::string name;
    Url url;
    std::string type;

    TypedRemote(const std::string& name, const std::string& url, const std::string& type);
};

// "undefined", "git", "github", "gitlab" or "bitbucket".
std::string hostTypeName(const TypedRemote::Type& type);
// The logo image of a service; the empty path for Undefined and unknown values.
const std::string& hostLogoImage(const TypedRemote::Type& type);

} // namespace Git

// Public web hosts of the three known services, compared exactly.
extern const std::string GitHubHost;
extern const std::string GitLabHost;
extern const std::string BitbucketHost;
