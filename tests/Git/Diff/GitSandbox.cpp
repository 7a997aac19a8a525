/*
 * Builds a private git repository for a test and runs git in it. The constructor makes a fresh
 * temporary directory, writes a configuration file there, points the process environment at it and
 * only then runs git init. Later commands go through git(), which starts the program directly,
 * collects its standard output through a pipe and turns a bad exit into a failed test. The child
 * inherits the process environment, so the constructor's variables reach it without being passed
 * along.
 */
#include "GitSandbox.hpp"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <stdexcept>

extern char** environ;

namespace {

constexpr auto Timeout = std::chrono::seconds(20);

std::filesystem::path makeTemporaryDirectory() {
    std::string pattern = (std::filesystem::temp_directory_path() / "quillmere-git-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("mkdtemp failed");
    }
    return pattern;
}

} // namespace

GitSandbox::GitSandbox() : root(makeTemporaryDirectory()), repository(root / "repo") {
    const auto home = root / "home";
    std::filesystem::create_directories(home);
    std::filesystem::create_directories(repository);
    const auto config = root / "gitconfig";
    // The temporary stream closes at the end of this statement, so the file is complete before git
    // init reads it.
    std::ofstream(config) << "[user]\n\tname = Test User\n\temail = test@example.com\n"
                             "[init]\n\tdefaultBranch = main\n";
    environment.set("HOME", home.string());
    environment.set("GIT_CONFIG_GLOBAL", config.string());
    environment.set("GIT_CONFIG_NOSYSTEM", "1");
    // GIT_DIR, GIT_WORK_TREE and GIT_INDEX_FILE left over from outside would override the
    // repository chosen with -C.
    for (const char* name : {"XDG_CONFIG_HOME", "GIT_EDITOR", "VISUAL", "EDITOR", "GIT_DIR",
                             "GIT_WORK_TREE", "GIT_INDEX_FILE", "GIT_PAGER", "PAGER"}) {
        environment.unset(name);
    }
    git({"init", "-q"});
}

GitSandbox::~GitSandbox() {
    std::error_code ignored;
    std::filesystem::remove_all(root, ignored);
}

std::filesystem::path GitSandbox::path(const std::string& name) const {
    return repository / name;
}

void GitSandbox::write(const std::string& name, const std::string& text) const {
    std::ofstream(path(name), std::ios::binary) << text;
}

void GitSandbox::makeExecutable(const std::string& name) const {
    std::filesystem::permissions(path(name), std::filesystem::perms::owner_exec,
                                 std::filesystem::perm_options::add);
}

std::string GitSandbox::git(const std::vector<std::string>& arguments) const {
    std::vector<std::string> words = {"git", "-C", repository.string()};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    // argv points into the strings of words, which must not grow or change from here until the
    // spawn.
    for (auto& word : words) {
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);

    int pipeEnds[2];
    // Close-on-exec keeps both original pipe ends out of git; the copy that dup2 makes on standard
    // output stays open.
    if (pipe2(pipeEnds, O_CLOEXEC) != 0) {
        throw std::runtime_error("pipe failed");
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, "git", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // With the parent's write end still open, read would never report end of file.
    close(pipeEnds[1]);
    if (spawned != 0) {
        close(pipeEnds[0]);
        throw std::runtime_error("cannot start git");
    }

    std::string output;
    const auto deadline = std::chrono::steady_clock::now() + Timeout;
    char buffer[4096];
    for (;;) {
        pollfd fd{pipeEnds[0], POLLIN, 0};
        // Waking every 100 ms lets the deadline be checked even while git prints nothing.
        if (poll(&fd, 1, 100) < 0 || std::chrono::steady_clock::now() > deadline) {
            kill(pid, SIGKILL);
            break;
        }
        if (fd.revents == 0) {
            continue;
        }
        const ssize_t n = read(pipeEnds[0], buffer, sizeof buffer);
        if (n <= 0) {
            break;
        }
        output.append(buffer, static_cast<std::size_t>(n));
    }
    close(pipeEnds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    std::string commandLine;
    for (const auto& argument : arguments) {
        commandLine += " " + argument;
    }
    // A child killed at the deadline did not exit normally, so it fails here too; the output read
    // so far is still returned.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "git" << commandLine;
    return output;
}
