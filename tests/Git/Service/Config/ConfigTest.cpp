#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "Git/GitService.hpp"
#include "Git/Parsers/SubCommandParser.hpp"
#include "support/GitEvents.hpp"
#include "support/GitFixture.hpp"

namespace {

using Git::Parsers::SubCommandParser;

TEST(RepositoryName, LastPartOfThePath)
{
    const Git::GitService service;
    const std::pair<std::string, std::string> cases[] = {
        {"Work:Projects/quill", "quill"},
        {"Work:Projects/quill/", "quill"},
        {"Work:", "Work"},
        {"Work:My Projects/my repo", "repo"},
        {"/home/me/x", "x"},
        {"plain", "plain"},
        {"", ""},
    };
    for (const auto& [path, name] : cases) {
        EXPECT_EQ(service.getRepositoryName(path), name) << path;
    }
}

TEST(SubCommandParser, Listing)
{
    const auto commands = SubCommandParser::parse(
        "Main Porcelain Commands\n"  // the first line is skipped even when it looks like a heading
        "\n"
        "Main Porcelain Commands\n"
        "   add                  Add file contents to the index\n"
        "   lonely\n"
        "ab\n"
        "Low-level Commands\n"
        "   cat-file   Provide content   \n",
        nullptr);
    ASSERT_EQ(commands.size(), 5u);
    EXPECT_EQ(commands[0].name, "Main Porcelain Commands");
    EXPECT_TRUE(commands[0].group);
    EXPECT_EQ(commands[1].name, "add");
    EXPECT_EQ(commands[1].description, "Add file contents to the index");
    EXPECT_FALSE(commands[1].group);
    EXPECT_EQ(commands[2].name, "lonely");
    EXPECT_EQ(commands[2].description, "");
    EXPECT_EQ(commands[3].name, "Low-level Commands");
    EXPECT_EQ(commands[4].description, "Provide content");
}

class Config : public testing::Test {
protected:
    void SetUp() override
    {
        git.init();
        GitEvents::instance().clear();
    }

    GitFixture git;
    Git::GitService service;
};

TEST_F(Config, VersionAndCommandList)
{
    EXPECT_EQ(service.version().rfind("git version ", 0), 0u);
    EXPECT_EQ(GitEvents::instance().ids(), (std::vector<int>{EventId::LogCommand, EventId::LogOutput}));

    GitEvents::instance().clear();
    const auto commands = service.helpAll();
    EXPECT_EQ(GitEvents::instance().ids(), std::vector<int>{EventId::LogCommand});
    ASSERT_GT(commands.size(), 20u);
    EXPECT_TRUE(commands[0].group);
    const auto add = std::find_if(commands.begin(), commands.end(),
                                  [](const Git::SubCommand& c) { return c.name == "add"; });
    ASSERT_NE(add, commands.end());
    EXPECT_FALSE(add->group);
    EXPECT_FALSE(add->description.empty());
}

// Both started at once, nothing shows until each answer is taken; then each
// shows and answers as the whole operation does.
TEST_F(Config, StartedVersionAndCommandListAnswerWhenTaken)
{
    Git::GitService::StartedAttempt version = service.startVersion();
    Git::GitService::StartedAttempt commands = service.startHelpAll();
    EXPECT_TRUE(GitEvents::instance().ids().empty());

    EXPECT_EQ(service.versionOf(std::move(version)).rfind("git version ", 0), 0u);
    EXPECT_EQ(GitEvents::instance().ids(), (std::vector<int>{EventId::LogCommand, EventId::LogOutput}));
    EXPECT_EQ(GitEvents::instance().texts(EventId::LogCommand), std::vector<std::string>{"git version"});

    GitEvents::instance().clear();
    const auto names = [](const std::vector<Git::SubCommand>& list) {
        std::vector<std::string> out;
        for (const auto& command : list) {
            out.push_back(command.name);
        }
        return out;
    };
    const auto early = names(service.helpAllOf(std::move(commands)));
    EXPECT_EQ(GitEvents::instance().ids(), std::vector<int>{EventId::LogCommand});
    EXPECT_EQ(early, names(service.helpAll()));
    EXPECT_GT(early.size(), 20u);
}

TEST_F(Config, GlobalValues)
{
    EXPECT_EQ(service.getConfigValue("user.name"), "Fixture Author");
    EXPECT_EQ(service.getConfigValue("quill.unset"), "");

    const std::string value = "  two  \"words\" > x; $HOME * end";
    service.setConfigValue("quill.value", value);
    EXPECT_EQ(git.gitRun({"config", "--global", "--get", "quill.value"}).out, value + "\n");
    EXPECT_EQ(service.getConfigValue("quill.value"), "two  \"words\" > x; $HOME * end");  // trimmed

    service.setConfigValue("quill.blank", " ");
    EXPECT_EQ(git.gitRun({"config", "--global", "--get", "quill.blank"}).out, " \n");

    GitEvents::instance().clear();
    service.setConfigValue("quill.value", "");
    EXPECT_EQ(GitEvents::instance().texts(EventId::LogCommand),
              std::vector<std::string>{"git config --global --unset quill.value"});
    EXPECT_EQ(git.gitRun({"config", "--global", "--get", "quill.value"}).code, 1);
    // Written to the private global file, not the repository's.
    EXPECT_EQ(git.gitRun({"config", "--local", "--get", "quill.blank"}).code, 1);
    EXPECT_FALSE(std::filesystem::exists(git.root() + "/x"));
}

TEST_F(Config, RepositoryValues)
{
    const auto repository = git.repository();
    service.setConfigValue(repository, "user.name", "Local \"Name\"");
    EXPECT_EQ(git.gitRun({"config", "--local", "--get", "user.name"}).out, "Local \"Name\"\n");
    EXPECT_EQ(service.getConfigValue(repository, "user.name"), "Local \"Name\"");
    EXPECT_EQ(service.getConfigValue("user.name"), "Fixture Author");

    // The repository's own file only: the global identity is not its value.
    service.setConfigValue(repository, "user.name", "");
    EXPECT_EQ(service.getConfigValue(repository, "user.name"), "");
    EXPECT_EQ(git.gitRun({"config", "--local", "--get", "user.name"}).code, 1);
    EXPECT_EQ(GitEvents::instance().texts(EventId::LogCommand)[0],
              "git config --local user.name \"Local *\"Name*\"\"");
}

TEST_F(Config, KeysThatLookLikeOptionsAreRefused)
{
    EXPECT_EQ(service.getConfigValue("--list"), "");
    service.setConfigValue("--remove-section", "user");
    EXPECT_EQ(service.getConfigValue(git.repository(), "-l"), "");
    service.setConfigValue(git.repository(), "--unset", "user.name");
    EXPECT_EQ(service.help("--all"), "");
    EXPECT_EQ(GitEvents::instance().ids(), std::vector<int>(5, EventId::LogErrorOutput));
    EXPECT_EQ(service.getConfigValue("user.name"), "Fixture Author");
}

TEST_F(Config, InitUsesTheGlobalDefaultBranch)
{
    git.setGlobalConfig("init.defaultBranch", "trunk");
    const std::string path = git.platformPath("new repo");
    EXPECT_TRUE(service.init(path, git.platformPath("")));
    const auto& events = GitEvents::instance().events;
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0], (GitEvents::Event{EventId::LogCommand, "git init \"" + git.root() + "/new repo\""}));
    EXPECT_EQ(events[1].first, EventId::LogOutput);
    git.use("new repo");
    EXPECT_EQ(git.git({"symbolic-ref", "HEAD"}), "refs/heads/trunk\n");

    // Again: git reinitialises, which is success too.
    EXPECT_TRUE(service.init(path, git.platformPath("")));
    // A place git cannot create a repository in.
    git.write("file", "x");
    EXPECT_FALSE(service.init(git.platformPath("new repo/file/sub"), git.platformPath("")));
}

TEST_F(Config, InitWithARelativeNameCreatesItInTheGivenDrawer)
{
    EXPECT_TRUE(service.init("relative repo", git.platformPath("")));
    git.use("relative repo");
    EXPECT_TRUE(git.exists(".git/HEAD"));
}

TEST_F(Config, CloneFromALocalBareRemote)
{
    git.commitFiles({{"a.txt", "a\n"}}, "first");
    const std::string bare = git.makeBareRemote();
    git.git({"push", "-q", "origin", "main"});

    GitEvents::instance().clear();
    EXPECT_TRUE(service.clone(bare, git.platformPath("the clone")));
    EXPECT_EQ(GitEvents::instance().texts(EventId::LogCommand).front(),
              "git clone " + bare + " \"" + git.root() + "/the clone\"");
    git.use("the clone");
    EXPECT_EQ(git.read("a.txt"), "a\n");

    EXPECT_FALSE(service.clone(git.root() + "/missing.git", git.platformPath("other")));
    EXPECT_FALSE(std::filesystem::exists(git.root() + "/other"));

    // The log never shows the secret of an address; the command still gets it.
    GitEvents::instance().clear();
    EXPECT_FALSE(service.clone("https://user:secret@127.0.0.1:1/x.git", git.platformPath("fourth")));
    EXPECT_EQ(GitEvents::instance().texts(EventId::LogCommand).front(),
              "git clone https://127.0.0.1:1/x.git \"" + git.root() + "/fourth\"");
    for (const auto& event : GitEvents::instance().events) {
        EXPECT_EQ(event.second.find("secret"), std::string::npos) << event.second;
    }

    GitEvents::instance().clear();
    EXPECT_FALSE(service.clone("--upload-pack=touch pwned", git.platformPath("third")));
    EXPECT_EQ(GitEvents::instance().ids(), std::vector<int>{EventId::LogErrorOutput});
}

}  // namespace
