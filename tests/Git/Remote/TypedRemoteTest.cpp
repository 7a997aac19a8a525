#include <gtest/gtest.h>

#include "Git/TypedRemote.hpp"

#include <string>

namespace {

using Protocol = Git::TypedRemote::Url::Protocol;
using Type = Git::TypedRemote::Type;

struct ParseCase {
    const char* text;
    bool valid;
    Protocol protocol;
    Type type;
    const char* host;
    const char* user;
    const char* owner;
    const char* repository;
};

TEST(TypedRemoteUrlTest, ParsesAddressForms) {
    const ParseCase cases[] = {
        // Each service in https, http and scp form, with and without ".git".
        {"https://github.com/owner/repo.git", true, Protocol::Https, Type::GitHub, "github.com",
         "", "owner", "repo"},
        {"https://github.com/owner/repo", true, Protocol::Https, Type::GitHub, "github.com", "",
         "owner", "repo"},
        {"git@github.com:owner/repo.git", true, Protocol::Ssh, Type::GitHub, "github.com", "git",
         "owner", "repo"},
        {"http://gitlab.com/group/project", true, Protocol::Http, Type::GitLab, "gitlab.com", "",
         "group", "project"},
        {"https://gitlab.com/group/project.git", true, Protocol::Https, Type::GitLab,
         "gitlab.com", "", "group", "project"},
        {"git@gitlab.com:group/project", true, Protocol::Ssh, Type::GitLab, "gitlab.com", "git",
         "group", "project"},
        {"https://bitbucket.org/team/repo.git", true, Protocol::Https, Type::Bitbucket,
         "bitbucket.org", "", "team", "repo"},
        {"git@bitbucket.org:team/repo.git", true, Protocol::Ssh, Type::Bitbucket, "bitbucket.org",
         "git", "team", "repo"},
        // The scheme is matched without case; the text is trimmed first.
        {"HTTPS://github.com/owner/repo", true, Protocol::Https, Type::GitHub, "github.com", "",
         "owner", "repo"},
        {" \thttps://github.com/owner/repo.git\r\n", true, Protocol::Https, Type::GitHub,
         "github.com", "", "owner", "repo"},
        // Any other host is a plain git host; any scp user is fine there.
        {"https://git.example.org/owner/repo", true, Protocol::Https, Type::Git,
         "git.example.org", "", "owner", "repo"},
        {"alice@example.com:owner/repo.git", true, Protocol::Ssh, Type::Git, "example.com",
         "alice", "owner", "repo"},
        // Hosts are compared exactly.
        {"https://GitHub.com/owner/repo", true, Protocol::Https, Type::Git, "GitHub.com", "",
         "owner", "repo"},
        // A port stays part of the host, which is then no known service.
        {"https://example.org:8443/owner/repo", true, Protocol::Https, Type::Git,
         "example.org:8443", "", "owner", "repo"},
        {"https://github.com:443/owner/repo.git", true, Protocol::Https, Type::Git,
         "github.com:443", "", "owner", "repo"},

        // A repository name that is empty, "." or ".." once ".git" is cut
        // would make the clone's drawer the parent or the parent's parent.
        {"https://github.com/owner/.git", false, Protocol::Https, Type::GitHub, "github.com", "",
         "owner", ""},
        {"https://example.org/owner/.", false, Protocol::Https, Type::Git, "example.org", "",
         "owner", ""},
        {"https://example.org/owner/..", false, Protocol::Https, Type::Git, "example.org", "",
         "owner", ""},
        {"https://example.org/owner/..git", false, Protocol::Https, Type::Git, "example.org", "",
         "owner", ""},
        {"git@example.org:owner/...git", false, Protocol::Ssh, Type::Git, "example.org", "git",
         "owner", ""},
        {"https://example.org/owner/...", true, Protocol::Https, Type::Git, "example.org", "",
         "owner", "..."},
        // An scp address needs its user, on any host.
        {"@github.com:owner/repo.git", false, Protocol::Ssh, Type::GitHub, "github.com", "",
         "owner", "repo"},
        {"@example.org:owner/repo.git", false, Protocol::Ssh, Type::Git, "example.org", "",
         "owner", "repo"},

        // A known service takes no scp user but "git"; the type stays known.
        {"alice@github.com:owner/repo.git", false, Protocol::Ssh, Type::GitHub, "github.com",
         "alice", "owner", "repo"},
        // User-info in an http address: "/" before "@".
        {"https://user@github.com/owner/repo", false, Protocol::None, Type::Undefined, "", "", "",
         ""},
        {"https://user:token@gitlab.com/group/project.git", false, Protocol::None,
         Type::Undefined, "", "", "", ""},
        // Nested groups, a trailing "/" and a single path part.
        {"https://gitlab.com/group/subgroup/project.git", false, Protocol::Https, Type::GitLab,
         "gitlab.com", "", "group", ""},
        {"git@gitlab.com:group/subgroup/project.git", false, Protocol::Ssh, Type::GitLab,
         "gitlab.com", "git", "group", ""},
        {"https://github.com/owner/repo/", false, Protocol::Https, Type::GitHub, "github.com", "",
         "owner", ""},
        {"https://github.com/owner", false, Protocol::Https, Type::GitHub, "github.com", "",
         "owner", ""},
        {"https://github.com/owner/", false, Protocol::Https, Type::GitHub, "github.com", "",
         "owner", ""},
        {"https://github.com", false, Protocol::Https, Type::GitHub, "github.com", "", "", ""},
        {"https://github.com//repo", false, Protocol::Https, Type::GitHub, "github.com", "", "",
         ""},
        // Other schemes are not understood.
        {"ssh://git@github.com/owner/repo.git", false, Protocol::None, Type::Undefined, "", "",
         "", ""},
        {"git://github.com/owner/repo.git", false, Protocol::None, Type::Undefined, "", "", "",
         ""},
        {"ftp://github.com/owner/repo", false, Protocol::None, Type::Undefined, "", "", "", ""},
        {"/local/path/repo", false, Protocol::None, Type::Undefined, "", "", "", ""},
        {"", false, Protocol::None, Type::Undefined, "", "", "", ""},
        {"   ", false, Protocol::None, Type::Undefined, "", "", "", ""},
        // Bad hosts.
        {"https://localhost/owner/repo", false, Protocol::Https, Type::Undefined, "", "", "", ""},
        {"https://example./owner/repo", false, Protocol::Https, Type::Undefined, "", "", "", ""},
        {"https://.example.com/owner/repo", false, Protocol::Https, Type::Undefined, "", "", "",
         ""},
        {"https://example.", false, Protocol::Https, Type::Undefined, "", "", "", ""},
        {"git@:owner/repo", false, Protocol::Ssh, Type::Undefined, "", "git", "", ""},
        {"git@github.com/owner:repo", false, Protocol::Ssh, Type::Undefined, "", "git", "", ""},
        // A leading "-" would reach git as an option.
        {"-oProxyCommand=x@example.com:owner/repo", false, Protocol::None, Type::Undefined, "",
         "", "", ""},
        {"-https://github.com/owner/repo", false, Protocol::None, Type::Undefined, "", "", "",
         ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("[") + c.text + "]");
        const Git::TypedRemote::Url url(c.text);
        EXPECT_EQ(url.valid, c.valid);
        EXPECT_EQ(url.protocol, c.protocol);
        EXPECT_EQ(url.type, c.type);
        EXPECT_EQ(url.host, c.host);
        EXPECT_EQ(url.user, c.user);
        EXPECT_EQ(url.owner, c.owner);
        EXPECT_EQ(url.repository, c.repository);
    }
}

TEST(TypedRemoteUrlTest, KeepsTheTrimmedText) {
    EXPECT_EQ(Git::TypedRemote::Url("  git@github.com:o/r.git\n").url, "git@github.com:o/r.git");
    EXPECT_EQ(Git::TypedRemote::Url().url, "");
    EXPECT_FALSE(Git::TypedRemote::Url().valid);
}

struct WebCase {
    const char* text;
    const char* hostName;
    const char* repository;
    const char* issue;
    const char* pull;
    const char* compare;
    const char* view;
};

TEST(TypedRemoteUrlTest, BuildsEachServicesWebAddresses) {
    const std::string branch = "feature/login";
    const WebCase cases[] = {
        {"git@github.com:owner/repo.git", "GitHub", "https://github.com/owner/repo",
         "https://github.com/owner/repo/issues/new",
         "https://github.com/owner/repo/pull/new/feature/login",
         "https://github.com/owner/repo/compare/feature/login",
         "https://github.com/owner/repo/tree/feature/login"},
        {"http://gitlab.com/group/project.git", "GitLab", "https://gitlab.com/group/project",
         "https://gitlab.com/group/project/-/issues/new",
         "https://gitlab.com/group/project/-/merge_requests/new"
         "?merge_request%5Bsource_branch%5D=feature/login",
         "https://gitlab.com/group/project/-/compare?from=feature/login",
         "https://gitlab.com/group/project/-/tree/feature/login"},
        {"https://bitbucket.org/team/repo", "Bitbucket", "https://bitbucket.org/team/repo",
         "https://bitbucket.org/team/repo/jira",
         "https://bitbucket.org/team/repo/pull-requests/new"
         "?source=feature/login&event_source=branch_list",
         "https://bitbucket.org/team/repo/branch/feature/login",
         "https://bitbucket.org/team/repo/src/branch/feature/login"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const Git::TypedRemote::Url url(c.text);
        ASSERT_TRUE(url.valid);
        EXPECT_EQ(url.getHostName(), c.hostName);
        EXPECT_EQ(url.getHostWebUrl(), c.repository);
        EXPECT_EQ(url.getNewIssueUrl(), c.issue);
        EXPECT_EQ(url.getCreatePullRequestUrl(branch), c.pull);
        EXPECT_EQ(url.getCompareBranchUrl(branch), c.compare);
        EXPECT_EQ(url.getViewBranchUrl(branch), c.view);
    }
}

// Every part put into an address is percent-encoded; a branch's "/" stays.
TEST(TypedRemoteUrlTest, EncodesTheBranchInEveryWebAddress) {
    const std::string branch = "feat#1&x/\xC3\xA4 %?";
    const std::string encoded = "feat%231%26x/%C3%A4%20%25%3F";
    const WebCase cases[] = {
        {"git@github.com:owner/repo.git", "", "", "", "", "https://github.com/owner/repo/compare/", ""},
        {"https://gitlab.com/group/project", "", "", "", "", "https://gitlab.com/group/project/-/compare?from=", ""},
        {"https://bitbucket.org/team/repo", "", "", "", "", "https://bitbucket.org/team/repo/branch/", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const Git::TypedRemote::Url url(c.text);
        EXPECT_EQ(url.getCompareBranchUrl(branch), c.compare + encoded);
        for (const std::string& address : {url.getCreatePullRequestUrl(branch), url.getViewBranchUrl(branch)}) {
            EXPECT_NE(address.find(encoded), std::string::npos) << address;
            EXPECT_EQ(address.find("#"), std::string::npos) << address;
        }
    }
    // The parts of the remote address are encoded too.
    EXPECT_EQ(Git::TypedRemote::Url("git@github.com:o w/r#p.git").getHostWebUrl(), "https://github.com/o%20w/r%23p");
}

TEST(TypedRemoteUrlTest, AddressesWithoutWebPagesGiveEmptyTextsAndNeverThrow) {
    struct Case {
        const char* text;
        const char* hostName; // from the service type alone
    };
    const Case cases[] = {
        {"alice@github.com:owner/repo.git", "GitHub"},       // known host, wrong user
        {"https://gitlab.com/group/subgroup/project", "GitLab"}, // nested group
        {"ssh://user@host/x", ""},
        {"https://git.example.org/owner/repo", ""},           // valid, but no known service
        {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const Git::TypedRemote::Url url(c.text);
        EXPECT_NO_THROW({
            EXPECT_EQ(url.getHostName(), c.hostName);
            EXPECT_EQ(url.getHostWebUrl(), "");
            EXPECT_EQ(url.getNewIssueUrl(), "");
            EXPECT_EQ(url.getCreatePullRequestUrl("main"), "");
            EXPECT_EQ(url.getCompareBranchUrl("main"), "");
            EXPECT_EQ(url.getViewBranchUrl("main"), "");
        });
    }
}

TEST(TypedRemoteTest, KeepsNameAndTypeTextAndParsesTheAddress) {
    const Git::TypedRemote remote("origin", "git@github.com:o/r.git", "(fetch)");
    EXPECT_EQ(remote.name, "origin");
    EXPECT_EQ(remote.type, "(fetch)");
    EXPECT_TRUE(remote.url.valid);
    EXPECT_EQ(remote.url.type, Type::GitHub);
}

TEST(HostTypeTest, NamesAndLogosByService) {
    struct Case {
        Type type;
        const char* name;
        const char* logo;
    };
    const Case cases[] = {
        {Type::Undefined, "undefined", ""},
        {Type::Git, "git", "PROGDIR:images/host/git.logo.64x64.png"},
        {Type::GitHub, "github", "PROGDIR:images/host/github.logo.64x64.png"},
        {Type::GitLab, "gitlab", "PROGDIR:images/host/gitlab.logo.64x64.png"},
        {Type::Bitbucket, "bitbucket", "PROGDIR:images/host/bitbucket.logo.64x64.png"},
        {static_cast<Type>(5), "undefined", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<unsigned>(c.type));
        EXPECT_EQ(Git::hostTypeName(c.type), c.name);
        EXPECT_EQ(Git::hostLogoImage(c.type), c.logo);
    }
}

} // namespace
