#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include <standin/program.h>

#include "support/SourcePath.hpp"
#include "support/TemporaryDirectory.hpp"

namespace {

namespace fs = std::filesystem;

const fs::path Root = sourceFile(__FILE__).parent_path().parent_path().parent_path().parent_path();

std::string quoted(const std::string& text)
{
    std::string out = "'";
    for (const char c : text) {
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return out + "'";
}

// The data drawers the build puts beside the program.
std::string dataDrawer()
{
    const char* dir = std::getenv("QUILLMERE_PROGRAM_DIR");
    return dir ? dir : (fs::path(QUILLMERE_TEST_BINARY_DIR).parent_path() / "bin").string();
}

// A shell command's standard output and exit code, run with a private HOME
// and no system git configuration, as the tour's own world.
struct Shell {
    std::string out;
    int code = -1;
};

Shell shell(const std::string& home, const std::string& command)
{
    const std::string line = "env -u GIT_CONFIG_GLOBAL -u XDG_CONFIG_HOME HOME=" + quoted(home) +
                             " GIT_CONFIG_NOSYSTEM=1 " + command + " 2>&1";
    Shell result;
    FILE* pipe = popen(line.c_str(), "r");
    if (!pipe) {
        return result;
    }
    char buffer[4096];
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) {
        result.out.append(buffer, n);
    }
    const int status = pclose(pipe);
    result.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

std::string makeDemo(const std::string& dir)
{
    return "sh " + quoted((Root / "scripts/make-demo.sh").string()) + " " + quoted(dir) + " " + quoted(dataDrawer());
}

std::string readFile(const fs::path& path)
{
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The run's view after the nth `show` (counted from 0), up to the next one.
std::string shown(const std::string& out, int n)
{
    size_t at = 0;
    for (int i = 0; i <= n; ++i) {
        at = out.find("\nQuillmere\n", at + 1);
        if (at == std::string::npos) {
            return "";
        }
    }
    const size_t end = out.find("\nQuillmere\n", at + 1);
    return out.substr(at, end == std::string::npos ? std::string::npos : end - at);
}

class Tour : public ::testing::TestWithParam<std::string> {};

// The tour on a fresh demo, with a global git configuration that holds no
// identity, and with one that would make a pull rebase and a commit sign.
TEST_P(Tour, EndsByItselfWithEveryCheckPassed)
{
    TemporaryDirectory home;
    TemporaryDirectory demo;
    if (!GetParam().empty()) {
        home.write(".gitconfig", GetParam());
    }
    const std::string dir = demo.file("demo");
    const Shell made = shell(home.path(), makeDemo(dir));
    ASSERT_EQ(made.code, 0) << made.out;

    sim::ProgramOptions options;
    options.programDir = dir + "/program";
    options.environment["HOME"] = home.path();
    options.environment["GIT_CONFIG_NOSYSTEM"] = "1";
    for (const char* name : {"GIT_CONFIG_GLOBAL", "XDG_CONFIG_HOME", "GIT_AUTHOR_NAME", "GIT_AUTHOR_EMAIL",
                             "GIT_COMMITTER_NAME", "GIT_COMMITTER_EMAIL", "EMAIL"}) {
        options.environment.erase(name);
    }
    const sim::ProgramResult run = sim::runProgram(options, readFile(Root / "scripts/tour.script"));

    EXPECT_EQ(run.exitStatus, 0) << run.standardError;
    EXPECT_TRUE(run.failedChecks.empty()) << run.failedChecks.front();
    EXPECT_TRUE(run.protocolErrors.empty()) << run.protocolErrors.front().message;
    // The counters: one commit to pull after the fetch, one to push after
    // the commit.
    EXPECT_NE(shown(run.standardOutput, 3).find("  Pull\n  --\n  1\n  Push\n"), std::string::npos)
        << shown(run.standardOutput, 3);
    EXPECT_NE(shown(run.standardOutput, 5).find("  Push\n  --\n  1\n"), std::string::npos)
        << shown(run.standardOutput, 5);

    const std::string repo = quoted(dir + "/repo");
    const Shell log = shell(home.path(), "git -C " + repo + " log --format=%s%G? -3");
    EXPECT_EQ(log.out,
              "Plant onions and spinachN\nAdd the summer to the calendarN\nAdd a sowing calendarN\n");
    const Shell status = shell(home.path(), "git -C " + repo + " status --porcelain");
    EXPECT_EQ(status.out, "?? scratch.txt\n");
}

INSTANTIATE_TEST_SUITE_P(GlobalConfiguration, Tour,
                         ::testing::Values("", "[pull]\n\trebase = true\n[commit]\n\tgpgSign = true\n"
                                               "[user]\n\tuseConfigOnly = true\n"),
                         [](const auto& info) { return info.param.empty() ? "NoIdentity" : "RebaseAndSign"; });

// The Help menu's project page and tutorials, and the About window, name the
// README beside the program: the build lays it there and the demo's program
// drawer reaches it.
TEST(Demo, ItsProgramDrawerHoldsTheReadmeBesideTheProgram)
{
    TemporaryDirectory home;
    TemporaryDirectory place;
    const std::string dir = place.file("demo");
    ASSERT_EQ(shell(home.path(), makeDemo(dir)).code, 0);
    const std::string readme = readFile(Root / "README.md");
    ASSERT_FALSE(readme.empty());
    EXPECT_EQ(readFile(fs::path(dataDrawer()) / "README.md"), readme);
    EXPECT_EQ(readFile(fs::path(dir) / "program/README.md"), readme);
}

TEST(Demo, IsMadeAfreshAndOnlyItsOwnDirectoryIsRemoved)
{
    TemporaryDirectory home;
    TemporaryDirectory place;
    const std::string dir = place.file("demo");
    ASSERT_EQ(shell(home.path(), makeDemo(dir)).code, 0);
    place.write("demo/repo/stray.txt", "left from before\n");
    place.write("beside.txt", "not the demo's\n");
    const Shell again = shell(home.path(), makeDemo(dir));
    ASSERT_EQ(again.code, 0) << again.out;
    EXPECT_FALSE(fs::exists(dir + "/repo/stray.txt"));
    EXPECT_TRUE(fs::exists(place.file("beside.txt")));
    const Shell status = shell(home.path(), "git -C " + quoted(dir + "/repo") + " status --porcelain");
    EXPECT_EQ(status.out, " M beds.txt\nA  notes.txt\n?? scratch.txt\n");

    // A directory that the script did not make is left alone.
    place.write("mine/keep.txt", "precious\n");
    const Shell refused = shell(home.path(), makeDemo(place.file("mine")));
    EXPECT_NE(refused.code, 0);
    EXPECT_NE(refused.out.find("not touched"), std::string::npos) << refused.out;
    EXPECT_EQ(place.read("mine/keep.txt"), "precious\n");
}

// The run command's environment: what scripts/in-demo.sh hands a command
// run in the demo, the test's HOME among it.
std::map<std::string, std::string> demoEnvironment(const std::string& home, const std::string& dir)
{
    const Shell run = shell(home, "sh " + quoted((Root / "scripts/in-demo.sh").string()) + " " + quoted(dir) + " env -0");
    std::map<std::string, std::string> environment;
    std::istringstream entries(run.out);
    for (std::string entry; std::getline(entries, entry, '\0');) {
        const size_t equals = entry.find('=');
        if (equals != std::string::npos) {
            environment[entry.substr(0, equals)] = entry.substr(equals + 1);
        }
    }
    return environment;
}

// A hook that the user's ~/.gitconfig names (core.hooksPath) runs for the
// user's own commits, but never for the demo's: the tour commits in the
// demo's own git configuration.
TEST(Demo, RunsWithoutTheUsersGitConfiguration)
{
    TemporaryDirectory home;
    TemporaryDirectory place;
    const std::string marker = home.file("hook-ran");
    home.write("hooks/pre-commit", "#!/bin/sh\necho ran >> " + quoted(marker) + "\n");
    fs::permissions(home.file("hooks/pre-commit"), fs::perms::owner_all, fs::perm_options::add);
    home.write(".gitconfig", "[core]\n\thooksPath = " + home.file("hooks") +
                                 "\n[user]\n\tname = Someone\n\temail = someone@example.invalid\n");
    const std::string dir = place.file("demo");
    ASSERT_EQ(shell(home.path(), makeDemo(dir)).code, 0);

    const std::string mine = quoted(place.file("mine"));
    const Shell own =
        shell(home.path(), "sh -c " + quoted("git init -q " + mine + " && git -C " + mine + " commit -q --allow-empty -m x"));
    ASSERT_EQ(own.code, 0) << own.out;
    ASSERT_TRUE(fs::exists(marker)) << "the user's hook should run outside the demo";
    fs::remove(marker);

    sim::ProgramOptions options;
    options.programDir = dir + "/program";
    options.environment = demoEnvironment(home.path(), dir);
    ASSERT_EQ(options.environment["HOME"], home.path());
    const sim::ProgramResult run = sim::runProgram(options, readFile(Root / "scripts/tour.script"));

    EXPECT_TRUE(run.failedChecks.empty()) << run.failedChecks.front();
    EXPECT_FALSE(fs::exists(marker));
    const Shell log = shell(home.path(), "git -C " + quoted(dir + "/repo") + " log --format=%s -1");
    EXPECT_EQ(log.out, "Plant onions and spinach\n");
}

// The demo's pull meets a local commit (of the staged file, which a merge
// would refuse to run over, and of the line the remote changed too): git
// stops the merge on a conflict. The path is one Unmerged row among the
// changes, and selecting it shows git's combined diff of it.
TEST(Demo, APullThatConflictsShowsTheUnmergedPathOnce)
{
    TemporaryDirectory home;
    TemporaryDirectory place;
    const std::string dir = place.file("demo");
    ASSERT_EQ(shell(home.path(), makeDemo(dir)).code, 0);
    const std::string repo = quoted(dir + "/repo");
    const Shell local = shell(home.path(), "sh -c " + quoted("printf 'Autumn: plant garlic.\\n' >> " + repo +
                                                             "/calendar.txt && git -C " + repo +
                                                             " commit -q -m 'Plan the autumn' calendar.txt notes.txt"));
    ASSERT_EQ(local.code, 0) << local.out;

    sim::ProgramOptions options;
    options.programDir = dir + "/program";
    options.environment = demoEnvironment(home.path(), dir);
    const std::string script = "click \"Pull\"\n"
                               "show\n"
                               "expect \"U | calendar.txt\"\n"
                               "select \"Changes\" \"calendar.txt\"\n"
                               "show\n"
                               "expect \"++<<<<<<< HEAD\"\n"
                               "expect \"+ Summer: water every evening.\"\n"
                               "menu \"Quillmere\" \"Quit\"\n";
    const sim::ProgramResult run = sim::runProgram(options, script);

    EXPECT_EQ(run.exitStatus, 0) << run.standardError;
    EXPECT_TRUE(run.failedChecks.empty()) << run.failedChecks.front() << "\n" << run.standardOutput;
    EXPECT_TRUE(run.protocolErrors.empty()) << run.protocolErrors.front().message;
    // Listed once, in the changes: not among the staged ones as well.
    const std::string afterPull = shown(run.standardOutput, 0);
    std::size_t rows = 0;
    for (std::size_t at = afterPull.find("| calendar.txt"); at != std::string::npos;
         at = afterPull.find("| calendar.txt", at + 1)) {
        ++rows;
    }
    EXPECT_EQ(rows, 1u) << afterPull;
    EXPECT_EQ(shown(run.standardOutput, 1).find("Undefined Error!"), std::string::npos) << shown(run.standardOutput, 1);
    const Shell status = shell(home.path(), "git -C " + repo + " status --porcelain");
    EXPECT_EQ(status.out, " M beds.txt\nUU calendar.txt\n?? scratch.txt\n");
}

}  // namespace
