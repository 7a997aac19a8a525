#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <standin/openurl.h>
#include <standin/script.h>

#include "support/OnPath.hpp"
#include "support/ProgramWorld.hpp"

namespace {

// The output log's rows that a run printed ("log: " lines), each without
// its date and time.
std::vector<std::string> logRows(const std::string& output)
{
    std::vector<std::string> rows;
    std::istringstream lines(output);
    const std::string prefix = "log: ";
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind(prefix, 0) != 0) {
            continue;
        }
        // "YYYY-MM-DD HH:MM:SS " leads every row.
        const std::string row = line.substr(prefix.size());
        rows.push_back(row.size() > 20 ? row.substr(20) : row);
    }
    return rows;
}

// git's command in a recorded line: the first word after git's own
// options ("-c name=value" and the like).
std::string commandOf(const std::string& line)
{
    std::istringstream words(line);
    for (std::string word; words >> word;) {
        if (word == "-c" || word == "-C") {
            words >> word;
        } else if (word.rfind("-", 0) != 0) {
            return word;
        }
    }
    return {};
}

std::string joined(const std::vector<std::string>& rows)
{
    std::string text;
    for (const std::string& row : rows) {
        text += row + "\n";
    }
    return text;
}

class StartLog : public ::testing::Test {
protected:
    void SetUp() override { standin::openurl::recordOnly(); }

    ProgramWorld world;
};

// The start's output log is what it always was, row by row, whatever the
// program runs ahead: a repository with a remote, a stash, a change and a
// history, so that every question of the first window is asked and
// answered. Each command line runs once (the stash count, asked twice,
// too): none started ahead is left unasked and run again.
TEST_F(StartLog, StartShowsTheSameRowsInTheSameOrderAndRunsEachLineOnce)
{
    world.git.init();
    world.git.write("a.txt", "one\n");
    world.git.commitAll("first");
    world.git.write("a.txt", "two\n");
    world.git.git({"stash", "push", "-m", "kept"});
    world.git.makeBareRemote();
    world.git.write("a.txt", "three\n");
    world.git.write("new.txt", "new\n");
    world.useRepository();
    const std::string version = world.git.gitRun({"version"}).out;
    // git as the program finds it: each start recorded (one write a line),
    // then the real one.
    const std::string runs = world.stubs.file("git-runs");
    world.stubs.write("bin/git", "#!/bin/sh\nprintf '%s\\n' \"$*\" >> '" + runs + "'\nexec '" + xtest::onPath("git") +
                                     "' \"$@\"\n");
    std::filesystem::permissions(world.stubs.file("bin/git"), std::filesystem::perms::owner_all);

    sim::Script script;
    script.act("log", ProgramReport::outputLog);
    const sim::ProgramResult run = world.run(std::move(script));
    ASSERT_EQ(run.exitStatus, 0) << run.standardError;

    const std::vector<std::string> expected = {
        "|info| Log level: Info",
        "|info| > git version",
        "|info| " + version.substr(0, version.find('\n')),
        "|info| Current repository repo on path: " + world.git.platformPath("repo") + "/",
        "|info| > git remote",
        "|info| > git config --get remote.origin.url",
        "|info| " + world.git.hostPath("remote.git"),
        "|info| > git --no-pager help -a",
        "|info| > git rev-list --walk-reflogs --count --ignore-missing refs/stash",
        "|info| > git status --short --branch --untracked-files --verbose",
        "|info| > git --no-pager log --encoding=UTF-8 --pretty=%H%n%an%n%ad%n%s --date=local -50 --skip=0",
        "|info| > git rev-list --walk-reflogs --count --ignore-missing refs/stash",
        "|info| > git stash list --format=%H%x09%gd%x09%gs",
        "|info| > git rev-parse --short HEAD",
    };
    EXPECT_EQ(joined(logRows(run.standardOutput)), joined(expected)) << run.standardOutput;

    std::map<std::string, int> commands;
    std::istringstream lines(world.stubs.read("git-runs"));
    for (std::string line; std::getline(lines, line);) {
        ++commands[commandOf(line)];
    }
    const std::map<std::string, int> once = {{"config", 1}, {"help", 1},     {"log", 1},     {"remote", 1},
                                             {"rev-list", 1}, {"rev-parse", 1}, {"stash", 1}, {"status", 1},
                                             {"version", 1}};
    EXPECT_EQ(commands, once) << world.stubs.read("git-runs");
}

// A current repository whose drawer is gone starts no git ahead: the
// start reports it once, in its requester, and says nothing more.
TEST_F(StartLog, MissingRepositoryStartsNothingAhead)
{
    world.writeRepositoryList("gone", world.git.platformPath("gone"));
    sim::Script script;
    script.act("requesters", ProgramReport::requesters);
    const sim::ProgramResult run = world.run(std::move(script));
    ASSERT_EQ(run.exitStatus, 0) << run.standardError;
    EXPECT_NE(run.standardOutput.find("Can't find gone"), std::string::npos) << run.standardOutput;
    EXPECT_EQ(run.standardError.find("git"), std::string::npos) << run.standardError;
}

}  // namespace
