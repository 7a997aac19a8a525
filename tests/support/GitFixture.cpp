/*
 * Builds and inspects git repositories in a temporary directory by running the real git as a child
 * process. The constructor prepares the environment and the global configuration before any
 * command runs. Every command goes through gitRun(), which exchanges input and output with git
 * through files; git() adds a test failure on a bad exit code, and the commit helpers build on
 * git(). Helpers given no directory work in the current repository, so init() or use() has to come
 * before them.
 */
#include "GitFixture.hpp"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <standin/children.h>

extern char** environ;

namespace fs = std::filesystem;

namespace {

// Fixed first commit date; each fixture commit adds one second.
constexpr long firstCommitTime = 1577934245;  // 2020-01-02 03:04:05 UTC

// Reads the bytes unchanged. A file that cannot be opened gives an empty string, just as an empty
// file does.
std::string readHostFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Ties the spawn actions to a scope, so that gitRun() releases them on its early return too. A
// copy would destroy the same actions twice.
class FileActions {
public:
    FileActions() { ::posix_spawn_file_actions_init(&actions_); }
    ~FileActions() { ::posix_spawn_file_actions_destroy(&actions_); }
    FileActions(const FileActions&) = delete;
    FileActions& operator=(const FileActions&) = delete;
    posix_spawn_file_actions_t* get() { return &actions_; }

private:
    posix_spawn_file_actions_t actions_;
};

}  // namespace

GitFixture::GitFixture()
{
    const std::string home = directory_.file("home");
    fs::create_directories(home);
    setEnvironment("HOME", home.c_str());
    setEnvironment("GIT_CONFIG_GLOBAL", globalConfigFile().c_str());
    setEnvironment("GIT_CONFIG_NOSYSTEM", "1");
    // Inherited values would get past the private configuration: the author and committer names
    // override user.name, and GIT_DIR, GIT_WORK_TREE or GIT_INDEX_FILE would point git away from
    // the directory it is started in.
    for (const char* name : {"XDG_CONFIG_HOME", "GIT_EDITOR", "VISUAL", "EDITOR", "GIT_AUTHOR_NAME",
                             "GIT_AUTHOR_EMAIL", "GIT_COMMITTER_NAME", "GIT_COMMITTER_EMAIL", "GIT_DIR",
                             "GIT_WORK_TREE", "GIT_INDEX_FILE", "GIT_CONFIG_PARAMETERS", "GIT_CONFIG_COUNT",
                             "GIT_EXTERNAL_DIFF", "GIT_PAGER", "PAGER"}) {
        setEnvironment(name, nullptr);
    }
    // Sets a fixed date from the start, for commands that commit without commitAll().
    nextDate();
    std::ofstream config(globalConfigFile(), std::ios::binary | std::ios::trunc);
    config << "[user]\n\tname = Fixture Author\n\temail = fixture@example.invalid\n"
              "[init]\n\tdefaultBranch = main\n";
}

GitFixture::~GitFixture() = default;

void GitFixture::setEnvironment(const std::string& name, const char* value)
{
    if (value != nullptr) {
        environment_.set(name, value);
    } else {
        environment_.unset(name);
    }
}

void GitFixture::nextDate()
{
    // The "@" marks seconds since the epoch. Counter 0 gives "@1577934245 +0000", which the
    // constructor uses up, so the first commitAll() commits at 1577934246.
    const std::string date = "@" + std::to_string(firstCommitTime + dateCounter_) + " +0000";
    ++dateCounter_;
    setEnvironment("GIT_AUTHOR_DATE", date.c_str());
    setEnvironment("GIT_COMMITTER_DATE", date.c_str());
}

std::string GitFixture::platformPath(const std::string& name) const
{
    const std::string base = directory_.platformPath();
    if (name.empty()) {
        return base;
    }
    // A base that is a bare volume takes the name directly: "T:" and "repo" give "T:repo", while
    // "T:dir" gives "T:dir/repo".
    return base + (base.back() == ':' ? "" : "/") + name;
}

std::string GitFixture::globalConfigFile() const
{
    return directory_.file("home/.gitconfig");
}

void GitFixture::init(const std::string& name)
{
    fs::create_directories(directory_.file(name));
    // Runs from root() because there may be no current repository yet.
    const auto run = gitRun({"init", "-q", directory_.file(name)}, "", root());
    if (run.code != 0) {
        ADD_FAILURE() << "git init " << name << " failed: " << run.err;
    }
    // Later calls leave the current repository as it is; use() switches.
    if (current_.empty()) {
        current_ = name;
    }
}

void GitFixture::use(const std::string& name)
{
    current_ = name;
}

std::string GitFixture::repoPath(const std::string& file) const
{
    return file.empty() ? directory_.file(current_) : directory_.file(current_) + "/" + file;
}

std::string GitFixture::makeBareRemote(const std::string& bareName, const std::string& remoteName)
{
    const std::string bare = directory_.file(bareName);
    const auto run = gitRun({"init", "-q", "--bare", bare}, "", root());
    if (run.code != 0) {
        ADD_FAILURE() << "git init --bare failed: " << run.err;
    }
    // Without a current repository the bare one is still created, but no remote is added.
    if (!current_.empty()) {
        git({"remote", "add", remoteName, bare});
    }
    return bare;
}

void GitFixture::cloneFrom(const std::string& source, const std::string& name)
{
    // The clone does not become the current repository; call use() for that.
    const auto run = gitRun({"clone", "-q", source, directory_.file(name)}, "", root());
    if (run.code != 0) {
        ADD_FAILURE() << "git clone failed: " << run.err;
    }
}

void GitFixture::write(const std::string& file, const std::string& text) const
{
    const fs::path path = repoPath(file);
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    if (!out) {
        throw std::runtime_error("GitFixture: cannot write " + path.string());
    }
}

std::string GitFixture::read(const std::string& file) const
{
    return readHostFile(repoPath(file));
}

bool GitFixture::exists(const std::string& file) const
{
    std::error_code error;
    // Looks at the link itself, so a dangling symbolic link counts as existing.
    return fs::exists(fs::symlink_status(repoPath(file), error));
}

void GitFixture::remove(const std::string& file) const
{
    std::error_code error;
    // Takes whole directories as well; a missing path is no error.
    fs::remove_all(repoPath(file), error);
}

std::string GitFixture::git(const std::vector<std::string>& arguments) const
{
    const auto run = gitRun(arguments);
    if (run.code != 0) {
        std::string line = "git";
        for (const auto& argument : arguments) {
            line += " " + argument;
        }
        // Does not end the test: the caller goes on with whatever git printed.
        ADD_FAILURE() << line << " exited with " << run.code << ": " << run.err;
    }
    return run.out;
}

GitFixture::Run GitFixture::gitRun(const std::vector<std::string>& arguments, const std::string& input,
                                   const std::string& directory) const
{
    Run result;
    // These names are the same for each run, so runs of one fixture must not overlap. They lie
    // beside the repositories, where "git add -A" does not pick them up.
    const std::string inName = directory_.file(".fixture-in");
    const std::string outName = directory_.file(".fixture-out");
    const std::string errName = directory_.file(".fixture-err");
    {
        // The block closes the stream, so the input is completely written before git opens it.
        std::ofstream in(inName, std::ios::binary | std::ios::trunc);
        in << input;
    }
    // The actions run in the order added: the three files are opened before the change of
    // directory. Since output goes to files, git cannot block on a full pipe.
    FileActions actions;
    ::posix_spawn_file_actions_addopen(actions.get(), 0, inName.c_str(), O_RDONLY, 0);
    ::posix_spawn_file_actions_addopen(actions.get(), 1, outName.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ::posix_spawn_file_actions_addopen(actions.get(), 2, errName.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const std::string where = directory.empty() ? repoPath() : directory;
    ::posix_spawn_file_actions_addchdir_np(actions.get(), where.c_str());

    // A test that looks at the repository while the program works in it
    // must not hold the index lock the program's command needs: "git
    // status" takes it, when it may, to write back the refreshed index.
    std::vector<std::string> words{"git", "--no-optional-locks"};
    words.insert(words.end(), arguments.begin(), arguments.end());
    // argv points into the strings of words, which must stay unchanged until the spawn.
    std::vector<char*> argv;
    for (auto& word : words) {
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);

    pid_t pid = 0;
    // A failed start leaves code at its initial -1.
    if (::posix_spawnp(&pid, "git", actions.get(), nullptr, argv.data(), environ) != 0) {
        result.err = "cannot start git";
        return result;
    }
    // front() needs at least one argument. Without a status, or when a signal ended git, code is
    // -1.
    const std::optional<int> status = sim::waitForChild(pid, sim::testDeadline(), "git " + arguments.front());
    result.code = status && WIFEXITED(*status) ? WEXITSTATUS(*status) : -1;
    result.out = readHostFile(outName);
    result.err = readHostFile(errName);
    return result;
}

std::string GitFixture::commitAll(const std::string& message)
{
    // Must come before the commit, which reads its dates from the environment. Commits made
    // through git() directly share the date last set.
    nextDate();
    git({"add", "-A"});
    // With --allow-empty a call without changes still makes a commit.
    git({"commit", "-q", "--allow-empty", "-m", message});
    return head();
}

std::string GitFixture::commitFiles(const std::map<std::string, std::string>& files, const std::string& message)
{
    for (const auto& [name, text] : files) {
        write(name, text);
    }
    return commitAll(message);
}

std::string GitFixture::head() const
{
    std::string hash = git({"rev-parse", "HEAD"});
    // rev-parse ends its line with a newline, which would spoil comparisons of hashes.
    while (!hash.empty() && (hash.back() == '\n' || hash.back() == '\r')) {
        hash.pop_back();
    }
    return hash;
}

void GitFixture::importCommits(int count) const
{
    std::string stream;
    for (int i = 1; i <= count; ++i) {
        const std::string content = std::to_string(i) + "\n";
        const std::string message = "commit " + std::to_string(i);
        const std::string identity = "Fixture Author <fixture@example.invalid> " +
                                     std::to_string(1700000000 + i * 60) + " +0000\n";
        stream += "commit refs/heads/main\nauthor " + identity + "committer " + identity;
        // The data lines give the length in bytes: for i = 1, "commit 1" is announced as 8 and
        // "1\n" as 2, dated 1700000060. With no "from" line, each commit follows the one before it
        // on the branch.
        stream += "data " + std::to_string(message.size()) + "\n" + message + "\n";
        stream += "M 100644 inline c.txt\ndata " + std::to_string(content.size()) + "\n" + content + "\n";
    }
    const auto run = gitRun({"fast-import", "--quiet"}, stream);
    if (run.code != 0) {
        ADD_FAILURE() << "git fast-import failed: " << run.err;
        return;
    }
    // fast-import writes objects and the branch but neither index nor working tree. count must be
    // at least 1, or there is no main to reset to.
    git({"reset", "-q", "--hard", "main"});
}

void GitFixture::setGlobalConfig(const std::string& key, const std::string& value) const
{
    // Runs from root(), so it works before any init().
    const auto run = gitRun({"config", "--global", key, value}, "", root());
    if (run.code != 0) {
        ADD_FAILURE() << "git config --global " << key << " failed: " << run.err;
    }
}

void GitFixture::hook(const std::string& name, const std::string& script) const
{
    const std::string file = ".git/hooks/" + name;
    write(file, "#!/bin/sh\n" + script);
    // git skips a hook that is not executable, and write() creates a plain file.
    fs::permissions(repoPath(file), fs::perms::owner_all, fs::perm_options::add);
}
