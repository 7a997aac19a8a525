#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "ChangesFixture.hpp"

// Stage, Unstage and Discard on marked rows of every kind, as a person uses
// them, against git given the plain names on a copy of the same state:
// links, submodules, a file that became a link, and names under other
// chosen names.
namespace {

namespace fs = std::filesystem;

class PlainNames : public ChangesFixture {
protected:
    enum class Action { Stage, Unstage, Discard };

    void SetUp() override
    {
        ChangesFixture::SetUp();
        git.init("inner");
        git.use("inner");
        git.commitFiles({{"i.txt", "inner\n"}}, "inner base");
        git.use("repo");
        git.commitFiles({{"f.txt", "f\n"}, {"g.txt", "g\n"}, {"d/f1", "one\n"}, {"fd", "fd\n"}}, "base");
        fs::create_symlink("f.txt", git.repoPath("tl"));
        git.git({"add", "--", "tl"});
        git.git({"-c", "protocol.file.allow=always", "submodule", "add", "-q", git.hostPath("inner"), "sm"});
        git.commitAll("a link and a submodule");
        showPanel();
    }

    // A new repository "NAME" as "repo" is now, and its twin "NAME-plain".
    void copyBase(const std::string& name)
    {
        const auto options = fs::copy_options::recursive | fs::copy_options::copy_symlinks;
        git.use("repo");
        fs::copy(git.repoPath(), git.hostPath(name), options);
        fs::copy(git.repoPath(), git.hostPath(name + "-plain"), options);
    }

    // Runs the state maker in both repositories.
    void make(const std::string& name, const std::function<void()>& state)
    {
        for (const std::string& repository : {name, name + "-plain"}) {
            git.use(repository);
            state();
        }
        git.use(name);
    }

    // What git says of a repository: its index and its status.
    std::string stateOf(const std::string& name)
    {
        const std::string was = git.repositoryName();
        git.use(name);
        const std::string state = git.git({"ls-files", "--stage"}) +
                                  git.git({"status", "--porcelain", "--untracked-files=all", "--ignore-submodules=none"}) +
                                  git.git({"-C", "sm", "rev-parse", "HEAD"});
        git.use(was);
        return state;
    }

    // The rows that name one of the paths (either group), marked, and the
    // action taken from the buttons or the "..." menu.
    void act(Action action, const std::vector<std::string>& paths)
    {
        makeCurrent();
        refresh();
        std::vector<LONG> marked;
        const auto rows = shownRows();
        for (std::size_t i = 0; i < rows.size(); ++i) {
            if (rows[i].size() == 2 && !rows[i][0].empty() &&
                std::find(paths.begin(), paths.end(), rows[i][1]) != paths.end()) {
                marked.push_back(static_cast<LONG>(i));
            }
        }
        ASSERT_FALSE(marked.empty()) << testing::PrintToString(rows);
        GitEvents::instance().clear();
        events.clear();
        ASSERT_TRUE(driver.mark(list(), marked));
        switch (action) {
        case Action::Stage:
            ASSERT_TRUE(driver.click(bar().stage().object()));
            break;
        case Action::Unstage:
            ASSERT_TRUE(driver.click(bar().unstage().object()));
            break;
        case Action::Discard:
            driver.answerPopup(Components::ActionButton::Discard);
            driver.answerRequester(1);
            ASSERT_TRUE(driver.click(bar().action().object()));
            break;
        }
    }

    std::vector<std::string> errorLines() const
    {
        auto lines = GitEvents::instance().texts(EventId::LogErrorOutput);
        const auto more = events.details(EventId::LogError);
        lines.insert(lines.end(), more.begin(), more.end());
        return lines;
    }

    // git's own command for the action on the plain names, in the twin.
    void plain(const std::string& name, Action action, const std::vector<std::string>& paths)
    {
        std::vector<std::string> line;
        switch (action) {
        case Action::Stage:
            line = {"add", "--"};
            break;
        case Action::Unstage:
            line = {"restore", "--staged", "--"};
            break;
        case Action::Discard:
            line = {"checkout", "HEAD", "--"};
            break;
        }
        line.insert(line.end(), paths.begin(), paths.end());
        git.use(name + "-plain");
        git.git(line);
        git.use(name);
    }

public:
    // The states of the row kinds, each made on a copy of the base.
    void untrackedLink() { fs::create_symlink("f.txt", git.repoPath("nl")); }
    void linkElsewhere()
    {
        fs::remove(git.repoPath("tl"));
        fs::create_symlink("nowhere", git.repoPath("tl"));
    }
    void fileToLink()
    {
        fs::remove(git.repoPath("g.txt"));
        fs::create_symlink("f.txt", git.repoPath("g.txt"));
    }
    void newCommitInside()
    {
        git.write("sm/i.txt", "committed\n");
        git.git({"-C", "sm", "commit", "-q", "-a", "-m", "inner change"});
    }
    void editedInside() { git.write("sm/i.txt", "edited\n"); }
    void everything()
    {
        untrackedLink();
        linkElsewhere();
        fileToLink();
        newCommitInside();
        git.write("f.txt", "f2\n");
    }
protected:
    // The state, then the paths staged by git.
    std::function<void()> staged(void (PlainNames::*state)(), const std::vector<std::string>& paths)
    {
        return [this, state, paths] {
            (this->*state)();
            std::vector<std::string> line{"add", "--"};
            line.insert(line.end(), paths.begin(), paths.end());
            git.git(line);
        };
    }
    std::function<void()> just(void (PlainNames::*state)())
    {
        return [this, state] { (this->*state)(); };
    }

    struct Case {
        const char* name;
        std::function<void()> state;
        std::vector<std::string> paths;
    };
    // Each case on a repository of its own: the program's result is git's,
    // and no error line.
    void runCases(Action action, const std::vector<Case>& table)
    {
        for (const Case& c : table) {
            SCOPED_TRACE(c.name);
            const std::string name = "case" + std::to_string(++cases);
            copyBase(name);
            make(name, c.state);
            act(action, c.paths);
            plain(name, action, c.paths);
            EXPECT_EQ(stateOf(name), stateOf(name + "-plain"));
            EXPECT_EQ(errorLines(), std::vector<std::string>());
        }
    }

    const std::vector<std::string> AllKinds{"nl", "tl", "g.txt", "sm", "f.txt"};
    int cases = 0;
};

TEST_F(PlainNames, LinkAndSubmoduleRowsAreStagedAsGitDoes)
{
    runCases(Action::Stage, {
                                {"untracked link", just(&PlainNames::untrackedLink), {"nl"}},
                                {"link pointed elsewhere", just(&PlainNames::linkElsewhere), {"tl"}},
                                {"file turned into a link", just(&PlainNames::fileToLink), {"g.txt"}},
                                {"submodule at a new commit", just(&PlainNames::newCommitInside), {"sm"}},
                                {"submodule edited inside", just(&PlainNames::editedInside), {"sm"}},
                                {"all kinds marked", just(&PlainNames::everything), AllKinds},
                            });
}

TEST_F(PlainNames, LinkAndSubmoduleRowsAreUnstagedAsGitDoes)
{
    runCases(Action::Unstage, {
                                  {"staged link", staged(&PlainNames::linkElsewhere, {"tl"}), {"tl"}},
                                  {"staged file turned link", staged(&PlainNames::fileToLink, {"g.txt"}), {"g.txt"}},
                                  {"staged submodule", staged(&PlainNames::newCommitInside, {"sm"}), {"sm"}},
                                  {"all kinds staged", staged(&PlainNames::everything, AllKinds),
                                   {"tl", "g.txt", "sm", "f.txt"}},
                              });
}

TEST_F(PlainNames, LinkAndSubmoduleRowsAreDiscardedAsGitDoes)
{
    runCases(Action::Discard, {
                                  {"link pointed elsewhere", just(&PlainNames::linkElsewhere), {"tl"}},
                                  {"file turned into a link", just(&PlainNames::fileToLink), {"g.txt"}},
                                  {"submodule at a new commit", just(&PlainNames::newCommitInside), {"sm"}},
                                  {"all kinds, some staged", staged(&PlainNames::everything, {"tl", "sm"}),
                                   {"tl", "g.txt", "sm", "f.txt"}},
                              });
}

// git applies each exclusion to every name of its line: a chosen name
// under another chosen name is reached all the same, and what lies under
// a chosen name and was not chosen is not.
TEST_F(PlainNames, AChosenNameUnderAnotherChosenNameIsReached)
{
    copyBase("files");
    make("files", [this] {
        git.remove("fd");
        git.write("fd/inner.txt", "inner\n");
        git.write("fd/other.txt", "other\n");
    });
    act(Action::Stage, {"fd", "fd/inner.txt"});
    EXPECT_EQ(git.git({"status", "--porcelain", "--untracked-files=all"}),
              "D  fd\nA  fd/inner.txt\n?? fd/other.txt\n");
    EXPECT_EQ(errorLines(), std::vector<std::string>());

    // A staged rename of "d/f1" to "d", a file and a drawer of one name.
    for (const Action action : {Action::Unstage, Action::Discard}) {
        const std::string name = action == Action::Unstage ? "unstaged" : "discarded";
        SCOPED_TRACE(name);
        copyBase(name);
        make(name, [this] {
            git.git({"mv", "d/f1", "moved"});
            fs::remove(git.repoPath("d"));
            git.git({"mv", "moved", "d"});
        });
        ASSERT_EQ(git.git({"status", "--porcelain"}), "R  d/f1 -> d\n");
        act(action, {"d"});
        EXPECT_EQ(errorLines(), std::vector<std::string>());
        // The index as in HEAD; the renamed file stays where it is.
        EXPECT_EQ(git.git({"diff", "--cached", "--name-status"}), "");
        EXPECT_EQ(git.read("d"), "one\n");
    }
}

}  // namespace
