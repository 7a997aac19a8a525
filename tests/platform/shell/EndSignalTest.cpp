#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "dos/shell/RunningPrograms.h"
#include "dos/shell/Shell.h"

namespace shell = standin::shell;
namespace fs = std::filesystem;

namespace {

// Names are host paths, relative to the command's directory; no stream
// can be opened.
class EndingNames : public shell::Environment {
public:
    std::unique_ptr<shell::Stream> open(const std::string&, shell::OpenMode, const std::string&) override
    {
        return nullptr;
    }
    std::string hostPath(const std::string& name, const std::string& directory) override
    {
        return name.starts_with("/") || directory.empty() ? name : directory + "/" + name;
    }
};

// A file written by the program itself.
class ReadyFile : public shell::Stream {
public:
    explicit ReadyFile(const std::string& path) : fd_(::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600)) {}
    ~ReadyFile() override { ::close(fd_); }
    ReadyFile(const ReadyFile&) = delete;
    ReadyFile& operator=(const ReadyFile&) = delete;
    int hostDescriptor() override { return fd_; }
    bool write(const char* data, std::size_t length) override
    {
        return ::write(fd_, data, length) == static_cast<ssize_t>(length);
    }

private:
    int fd_;
};

class EndSignal : public testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/quillmere-ending-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        directory_ = pattern;
        context_.directory = directory_;
        context_.environment = std::make_shared<EndingNames>();
    }
    void TearDown() override { fs::remove_all(directory_); }

    // Waits for a condition, at most the time given.
    template <typename Condition>
    static bool within(std::chrono::milliseconds time, Condition condition)
    {
        const auto deadline = std::chrono::steady_clock::now() + time;
        while (!condition()) {
            if (std::chrono::steady_clock::now() >= deadline) {
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return true;
    }

    // The process ids whose command line holds the text.
    static std::vector<pid_t> processesWith(const std::string& text)
    {
        std::vector<pid_t> found;
        for (const auto& entry : fs::directory_iterator("/proc")) {
            const std::string name = entry.path().filename().string();
            if (name.find_first_not_of("0123456789") != std::string::npos) {
                continue;
            }
            std::ifstream file(entry.path() / "cmdline");
            std::string line;
            std::getline(file, line, '\n');
            for (char& c : line) {
                c = c == '\0' ? ' ' : c;
            }
            std::ifstream stat(entry.path() / "stat");
            std::string statLine;
            std::getline(stat, statLine);
            const std::size_t state = statLine.rfind(')');
            const bool zombie = state != std::string::npos && statLine.size() > state + 2 && statLine[state + 2] == 'Z';
            if (!zombie && line.find(text) != std::string::npos) {
                found.push_back(static_cast<pid_t>(std::stol(name)));
            }
        }
        return found;
    }

    std::string directory_;
    shell::Context context_;
};

// A program the command shell is asked to start while an end signal is
// being handled (the ending waits out the grace of a program that ignores
// SIGTERM) is gone once the process has gone: it never started.
TEST_F(EndSignal, AProgramStartedAfterTheSignalDoesNotOutliveTheProcess)
{
    const std::string late = std::string(QUILLMERE_PROBE) + " sleep 30017";
    int report[2];
    ASSERT_EQ(::pipe(report), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(report[0]);
        shell::endProgramsWithProcess();
        // A program that takes the whole grace.
        const std::string readyFile = directory_ + "/ready";
        ReadyFile ready(readyFile);
        shell::Context stubbornContext = context_;
        stubbornContext.output = &ready;
        shell::StartedCommand stubborn = shell::startSimpleCommand(
            std::string(QUILLMERE_PROBE) + " ignore 15 out ready sleep 20000", stubbornContext);
        within(std::chrono::seconds(10), [&] { return fs::file_size(readyFile) > 0; });
        ::raise(SIGTERM);
        // Time for the ending to look at the running programs (it then
        // waits out the stubborn one's grace); a start before that look is
        // counted by it anyway.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        shell::StartedCommand after = shell::startSimpleCommand(late, context_);
        const char started = after.started ? 's' : 'n';
        [[maybe_unused]] const auto written = ::write(report[1], &started, 1);
        for (;;) {
            ::pause();
        }
    }
    ::close(report[1]);
    char started = '?';
    EXPECT_EQ(::read(report[0], &started, 1), 1);
    ::close(report[0]);
    int status = 0;
    ASSERT_TRUE(within(std::chrono::seconds(20), [&] { return ::waitpid(child, &status, WNOHANG) == child; }))
        << "the process did not end";
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << status;
    const bool gone = within(std::chrono::seconds(3), [&] { return processesWith(late).empty(); });
    for (const pid_t pid : processesWith(late)) {
        ::kill(pid, SIGKILL);
    }
    EXPECT_TRUE(gone) << "the late program outlived the process";
    EXPECT_EQ(started, 'n');
}

// A git holding the index's lock, whose start was never waited for, ends
// with a grace: git takes its lock away.
TEST_F(EndSignal, AGitEndedUnwaitedLeavesNoIndexLock)
{
    const auto git = [this](const std::string& line) { EXPECT_EQ(shell::runText("git " + line, context_), 0) << line; };
    git("init -q");
    git("config user.name Tester");
    git("config user.email tester@example.org");
    std::ofstream(directory_ + "/f.txt") << "one\n";
    git("add f.txt");
    git("commit -q -m first");
    // The hook marks its start: git has made its lock and taken it into its
    // care by then. The lock's file alone appears a moment before git would
    // take it away on a signal, and a signal in that moment leaves it.
    const std::string hook = directory_ + "/.git/hooks/pre-commit";
    const std::string hookRuns = directory_ + "/hook-runs";
    std::ofstream(hook) << "#!/bin/sh\n: > '" << hookRuns << "'\nsleep 30\n";
    fs::permissions(hook, fs::perms::owner_all);
    std::ofstream(directory_ + "/f.txt") << "two\n";

    const std::string lock = directory_ + "/.git/index.lock";
    {
        shell::StartedCommand commit = shell::startSimpleCommand("git commit -q -a -m second", context_);
        ASSERT_TRUE(commit.started);
        ASSERT_TRUE(within(std::chrono::seconds(20), [&] { return fs::exists(hookRuns); }));
        ASSERT_TRUE(fs::exists(lock));
    }
    EXPECT_FALSE(fs::exists(lock));
}

}  // namespace
