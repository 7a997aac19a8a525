#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <string>
#include <vector>

#include "Git/GitService.hpp"
#include "support/EnvironmentScope.hpp"
#include "support/GitEvents.hpp"
#include "support/GitFixture.hpp"
#include "support/GitHttpServer.hpp"

// The user's trace settings, and the variables that change what git reads,
// writes or prints for the program's command lines, change nothing the
// program shows: Stage, a diff, Commit, History, the config answers and a
// Fetch over http give the same results and the same output log as
// without them.
namespace {

using Git::GitService;

struct Setting {
    const char* name;
    // Applied once the fixture's world is made (its own HOME and global
    // configuration).
    std::function<void(GitFixture&, EnvironmentScope&)> apply;
};

// Hashes, ports, the fixture's drawer and the names of temporary files
// aside.
std::string comparable(std::string text, const GitFixture& git)
{
    for (std::size_t at = text.find(git.root()); at != std::string::npos; at = text.find(git.root())) {
        text.replace(at, git.root().size(), "ROOT");
    }
    text = std::regex_replace(text, std::regex("quillmere-T-[^/\"]*/commitMessage[^\"]*"), "TEMPFILE");
    text = std::regex_replace(text, std::regex("[0-9a-f]{7,40}"), "HASH");
    return std::regex_replace(text, std::regex("127\\.0\\.0\\.1:[0-9]+"), "HOST");
}

// The repository with one commit pushed to its bare remote, which another
// clone then moved on (a commit for the fetch to bring). Made once: each
// setting's run starts from a copy.
void makeWorld(GitFixture& git)
{
    git.init();
    git.commitFiles({{"a.txt", "one\ntwo\nthree\nfour\nfive\nsix\nseven\n"}}, "first");
    const std::string remote = git.makeBareRemote();
    git.git({"push", "-q", "origin", "main"});
    git.git({"config", "branch.main.remote", "origin"});
    git.git({"config", "branch.main.merge", "refs/heads/main"});
    git.cloneFrom(remote, "other");
    git.use("other");
    git.commitFiles({{"o.txt", "other\n"}}, "other's");
    git.git({"push", "-q", "origin", "main"});
}

// Everything the operations give and the output log shows.
std::string scenario(const Setting& setting, const GitFixture& world)
{
    GitFixture git;
    for (const char* name : {"repo", "remote.git"}) {
        std::filesystem::copy(world.hostPath(name), git.hostPath(name), std::filesystem::copy_options::recursive);
    }
    git.use("repo");
    const GitHttpServer http(git.root());
    git.git({"remote", "set-url", "origin", http.url("remote.git")});

    EnvironmentScope environment;
    setting.apply(git, environment);
    GitEvents::instance().clear();
    GitService service;
    const Repository repository = git.repository();
    std::string seen;
    git.write("a.txt", "one\ntwo\nthree\nFOUR\nfive\nsix\nseven\n");
    git.write("b.txt", "b\n");
    service.add(repository, {"b.txt"});
    seen += "diff:\n" + service.getDiff(repository, "a.txt", 1, false, false, "").text;
    seen += "staged:\n" + service.getDiff(repository, "b.txt", 3, false, true, "").text;
    seen += "commit: " + std::to_string(service.commit(repository, "second")) + "\n";
    for (const auto& log : service.getLog(repository, "", 10, 0)) {
        seen += "log: " + log.comment + "\n";
    }
    seen += "user.name: [" + service.getConfigValue(repository, "user.name") + "]\n";
    seen += "global user.name: [" + service.getConfigValue("user.name") + "]\n";
    seen += "remote: " + service.getRemoteUrl(repository, "origin").url + "\n";
    seen += "fetch: " + std::to_string(service.fetch(repository)) + "\n";
    for (const auto& [id, text] : GitEvents::instance().events) {
        seen += std::to_string(id) + "> " + text + "\n";
    }
    return comparable(seen, git);
}

TEST(UserTraceSettings, ChangeNoResultAndNothingInTheOutputLog)
{
    const Setting none{"none", [](GitFixture&, EnvironmentScope&) {}};
    GitFixture world;
    makeWorld(world);
    const std::string expected = scenario(none, world);
    ASSERT_NE(expected.find("fetch: 1"), std::string::npos) << expected;
    ASSERT_NE(expected.find("log: second"), std::string::npos) << expected;
    const auto variable = [](const char* name, std::string value) {
        return Setting{name, [name, value](GitFixture&, EnvironmentScope& environment) {
                           environment.set(name, value);
                       }};
    };
    const Setting settings[] = {
        {"trace2 keys",
         [](GitFixture& git, EnvironmentScope&) {
             git.setGlobalConfig("trace2.normalTarget", "true");
             git.setGlobalConfig("trace2.eventTarget", "2");
             git.setGlobalConfig("trace2.perfTarget", "1");
         }},
        variable("GIT_CURL_VERBOSE", "1"),
        {"GIT_CONFIG",
         [](GitFixture& git, EnvironmentScope& environment) {
             std::ofstream(git.hostPath("elsewhere.config")) << "[user]\n\tname = Elsewhere\n"
                                                             << "[remote \"origin\"]\n\turl = elsewhere.invalid\n";
             environment.set("GIT_CONFIG", git.hostPath("elsewhere.config"));
         }},
        variable("GIT_DIFF_OPTS", "--unified=0"),
        variable("GIT_EXTERNAL_DIFF", "false"),
        variable("GIT_MERGE_VERBOSITY", "5"),
        variable("GIT_PRINT_SHA1_ELLIPSIS", "yes"),
        variable("GIT_TRACE_CURL", "1"),
    };
    for (const auto& setting : settings) {
        SCOPED_TRACE(setting.name);
        EXPECT_EQ(scenario(setting, world), expected);
    }
}

}  // namespace
