/*
 * Runs command lines through shell::runText and checks the return code, the text that reached the
 * output and error streams and, where it matters, the files, processes and environment of the
 * commands. A shell::Context carries the working directory, the streams and a HostEnvironment,
 * which opens files by name for redirections, while other output gathers in memory. Many lines
 * start a probe program whose arguments are small steps, such as `out x exit 128`, so a test
 * decides what the child prints and how it ends. The fixture's two streams are not emptied between
 * runs of one test, so a later expectation includes what earlier runs wrote.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>

#include <csignal>

#include <dirent.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "dos/shell/Shell.h"

namespace shell = standin::shell;
namespace fs = std::filesystem;

namespace {

// Gathers what is written, in memory. Writing and reading take the same lock, and text() hands out
// a copy, so a caller on another thread never sees a string that is being appended to.
class TextStream : public shell::Stream {
public:
    bool write(const char* data, std::size_t length) override
    {
        std::lock_guard lock(mutex_);
        text_.append(data, length);
        return true;
    }
    std::string text()
    {
        std::lock_guard lock(mutex_);
        return text_;
    }

private:
    std::mutex mutex_;
    std::string text_;
};

// Owns the descriptor it is given and closes it when destroyed, so nobody else may close it.
class FileStream : public shell::Stream {
public:
    explicit FileStream(int fd) : fd_(fd) {}
    ~FileStream() override { ::close(fd_); }
    int hostDescriptor() override { return fd_; }
    bool write(const char* data, std::size_t length) override
    {
        // A short write counts as a failure, as does -1; the remainder is not tried again.
        return ::write(fd_, data, length) == static_cast<ssize_t>(length);
    }

private:
    int fd_;
};

// Names are host paths, relative to the command's directory.
class HostEnvironment : public shell::Environment {
public:
    std::unique_ptr<shell::Stream> open(const std::string& name, shell::OpenMode mode,
                                        const std::string& directory) override
    {
        const std::string path = hostPath(name, directory);
        // Any mode other than Read and Append creates the file or empties an existing one.
        const int flags = mode == shell::OpenMode::Read     ? O_RDONLY
                          : mode == shell::OpenMode::Append ? O_WRONLY | O_CREAT | O_APPEND
                                                            : O_WRONLY | O_CREAT | O_TRUNC;
        // O_CLOEXEC keeps this descriptor from staying open in programs started meanwhile.
        const int fd = ::open(path.c_str(), flags | O_CLOEXEC, 0644);
        return fd < 0 ? nullptr : std::make_unique<FileStream>(fd);
    }
    std::string hostPath(const std::string& name, const std::string& directory) override
    {
        // An absolute name stands as it is, and so does any name when there is no directory;
        // otherwise `in` becomes the directory, a slash and `in`.
        return name.starts_with("/") || directory.empty() ? name : directory + "/" + name;
    }
};

class Shell : public testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp replaces the X's in place, so this has to be a writable array and not a pointer
        // to a literal.
        char pattern[] = "/tmp/quillmere-shell-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        directory_ = pattern;
    }
    void TearDown() override { fs::remove_all(directory_); }

    // Builds a new context for each line but points it at the fixture's streams, so texts add up
    // over several calls.
    int run(const std::string& line)
    {
        shell::Context context;
        context.directory = directory_;
        context.output = &output_;
        context.error = &error_;
        context.environment = std::make_shared<HostEnvironment>();
        return shell::runText(line, context);
    }

    // Tests put this into their lines without quotes, so it must not contain a space.
    static std::string probe() { return QUILLMERE_PROBE; }

    // A file that cannot be opened reads as an empty string, which lets a test poll for one that
    // does not exist yet.
    std::string readFile(const std::string& name)
    {
        std::ifstream in(directory_ + "/" + name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    std::string directory_;
    TextStream output_;
    TextStream error_;
};

TEST_F(Shell, HostileQuotedTextsArriveAsOneLiteralArgument)
{
    // The probe prints each argument as its length, a colon and its text. Inside quotes `*` is the
    // escape: `*"` gives a quote, `**` one star and `*n` a newline, so `l1*nl2` arrives as five
    // characters and `""` as an argument of length 0.
    EXPECT_EQ(run(probe() + R"~( args "a b" "*"q*"" "**.c" "$(id)" "`id`" "a;b" "a|b" "a&b" ">x" "<y" "l1*nl2" "")~"), 0);
    EXPECT_EQ(output_.text(), "3:a b\n3:\"q\"\n3:*.c\n5:$(id)\n4:`id`\n3:a;b\n3:a|b\n3:a&b\n2:>x\n2:<y\n5:l1\nl2\n0:\n");
    EXPECT_EQ(error_.text(), "");
    // A quoted `>x` is text; taken as a redirection it would have created this file.
    EXPECT_FALSE(fs::exists(directory_ + "/x"));
}

TEST_F(Shell, UnquotedWordsAreNotExpanded)
{
    // Gives `*.c` something to match, so that an expansion would show as `3:a.c`.
    std::ofstream(directory_ + "/a.c") << "";
    EXPECT_EQ(run(probe() + " args *.c $HOME ~ dev: wip"), 0);
    EXPECT_EQ(output_.text(), "3:*.c\n5:$HOME\n1:~\n4:dev:\n3:wip\n");
}

TEST_F(Shell, RedirectsOutputIntoAFileInTheCommandsDirectory)
{
    // Only output is redirected: `note` still reaches the error stream.
    EXPECT_EQ(run(probe() + " out first err note >\"out file\""), 0);
    EXPECT_EQ(readFile("out file"), "first");
    EXPECT_EQ(output_.text(), "");
    EXPECT_EQ(error_.text(), "note");

    // `>>` keeps what the first run left, hence `firstsecond`; `>` would have left `second`.
    EXPECT_EQ(run(probe() + " out second >>\"out file\""), 0);
    EXPECT_EQ(readFile("out file"), "firstsecond");

    std::ofstream(directory_ + "/in") << "12345";
    EXPECT_EQ(run(probe() + " stdin <in"), 0);
    EXPECT_EQ(output_.text(), "5\n");
}

TEST_F(Shell, ReturnCodesAndTheirNotes)
{
    const std::string name = probe();
    struct Case {
        std::string steps;
        int code;
        std::string output;
    };
    // Code 5 passes without a note while 10 gets one. Both signals give 20, whatever their number.
    // The note follows the program's output directly, so `x` has no newline after it.
    for (const Case& c : {Case{"exit 0", 0, ""}, Case{"exit 5", 5, ""},
                          Case{"exit 10", 10, name + " failed returncode 10\n"},
                          Case{"out x exit 128", 128, "x" + name + " failed returncode 128\n"},
                          // A signal is named before the return code's note.
                          Case{"signal 9", 20, name + " ended by signal 9 (Killed)\n" + name + " failed returncode 20\n"},
                          Case{"signal 15", 20,
                               name + " ended by signal 15 (Terminated)\n" + name + " failed returncode 20\n"}}) {
        // A new stream for each case, so the comparison covers that case alone.
        TextStream output;
        shell::Context context;
        context.directory = directory_;
        context.output = &output;
        context.environment = std::make_shared<HostEnvironment>();
        EXPECT_EQ(shell::runText(name + " " + c.steps, context), c.code) << c.steps;
        EXPECT_EQ(output.text(), c.output) << c.steps;
    }
}

TEST_F(Shell, UnknownCommands)
{
    EXPECT_EQ(run("quillmere-no-such-command a b"), 20);
    EXPECT_EQ(error_.text(), "quillmere-no-such-command: Unknown command\n");
    EXPECT_EQ(output_.text(), "quillmere-no-such-command failed returncode 20\n");
}

// "run" starts nothing it cannot find: the caller hears of it at once.
TEST_F(Shell, RunOfAnUnknownCommandFailsAtOnce)
{
    for (const std::string line : {"run quillmere-no-such-command a", "run DETACH quillmere-no-such-command"}) {
        TextStream output;
        TextStream error;
        shell::Context context;
        context.directory = directory_;
        context.output = &output;
        context.error = &error;
        context.environment = std::make_shared<HostEnvironment>();
        EXPECT_EQ(shell::runText(line, context), 20) << line;
        EXPECT_EQ(error.text(), "quillmere-no-such-command: Unknown command\n") << line;
        EXPECT_EQ(output.text(), "quillmere-no-such-command failed returncode 20\n") << line;
    }
}

// newshell is built in, never a host program of that name: on a device
// that is not mounted it fails with the reason.
TEST_F(Shell, NewShellOnAMissingDeviceFails)
{
    EXPECT_EQ(run("newshell skelda:PORT1"), 20);
    EXPECT_EQ(output_.text(), "newshell failed returncode 20\n");
    EXPECT_EQ(error_.text(), "newshell: cannot open skelda:PORT1: device (or volume) is not mounted\n");
}

TEST_F(Shell, BrokenLineRunsNothingAndReportsFailure)
{
    // The quote is never closed, so the probe must not start: its `x` is missing from the expected
    // output.
    EXPECT_EQ(run(probe() + " out x \"open"), 20);
    EXPECT_EQ(output_.text(), probe() + ": Unmatched quotes\n" + probe() + " failed returncode 20\n");
}

TEST_F(Shell, ErrorStreamFloodBeforeOutputDoesNotStall)
{
    // 1048576 bytes are far more than a Linux pipe holds by default (65536). A caller that read
    // output to its end before touching errors would leave the child blocked in its write, and
    // `done` would never come.
    EXPECT_EQ(run(probe() + " errbytes 1048576 out done"), 0);
    EXPECT_EQ(error_.text().size(), 1048576u);
    EXPECT_EQ(output_.text(), "done");
}

TEST_F(Shell, DescendantKeepingTheStreamsOpenDoesNotHoldTheCaller)
{
    // The probe leaves a descendant behind that holds the inherited streams. Waiting for end of
    // file on them would last as long as that process lives, so the run has to end with the
    // command itself.
    EXPECT_EQ(run(probe() + " linger 20000 out done"), 0);
    const std::string text = output_.text();
    ASSERT_TRUE(text.starts_with("lingering ")) << text;
    EXPECT_TRUE(text.ends_with("\ndone")) << text;
    // Skips the ten characters of `lingering `; stoi then stops at the newline after the number.
    const pid_t lingering = std::stoi(text.substr(10));
    // Signal 0 delivers nothing and only tells whether the process exists.
    EXPECT_EQ(::kill(lingering, 0), 0);  // still there: nobody waited for it
    ::kill(lingering, SIGKILL);
}

// A host program gets the environment as the program received it: the
// user's locale, git's variables and all (what git needs comes with the git
// service's commands).
TEST_F(Shell, ChildGetsTheEnvironmentAsReceived)
{
    ::setenv("GIT_DIR", "/elsewhere/.git", 1);
    ::setenv("LANGUAGE", "de", 1);
    ::setenv("LC_ALL", "de_DE.UTF-8", 1);
    ::setenv("GIT_CONFIG_GLOBAL", "/home/me/.gitconfig", 1);
    ::setenv("HOME", "/home/me", 1);
    ::unsetenv("GIT_TERMINAL_PROMPT");
    EXPECT_EQ(run(probe() + " env LC_ALL env LANGUAGE env GIT_DIR env GIT_TERMINAL_PROMPT env GIT_CONFIG_GLOBAL "
                            "env HOME session tty cwd stdin"),
              0);
    // The last steps expect a session leader without a terminal, the command's directory and an
    // empty standard input (0 bytes). The directory is made canonical because a working directory
    // is reported with symbolic links resolved.
    EXPECT_EQ(output_.text(),
              "LC_ALL=de_DE.UTF-8\nLANGUAGE=de\nGIT_DIR=/elsewhere/.git\nGIT_TERMINAL_PROMPT unset\n"
              "GIT_CONFIG_GLOBAL=/home/me/.gitconfig\nHOME=/home/me\nleader\nno tty\n" +
                  fs::canonical(directory_).string() + "\n0\n");
}

// Looks through /proc for a process in state Z whose parent is this one. Entries without a status
// file yield no lines, so their parent stays empty and never matches.
bool hasZombieChild()
{
    const std::string self = std::to_string(::getpid());
    for (const auto& entry : fs::directory_iterator("/proc")) {
        std::ifstream status(entry.path() / "status");
        std::string line;
        std::string state;
        std::string parent;
        while (std::getline(status, line)) {
            if (line.starts_with("State:")) {
                state = line;
            } else if (line.starts_with("PPid:")) {
                // The search starts at 5, just past `PPid:`, and skips the blanks, leaving the
                // bare number to compare with our own pid.
                parent = line.substr(line.find_first_not_of(" \t", 5));
            }
        }
        if (parent == self && state.find('Z') != std::string::npos) {
            return true;
        }
    }
    return false;
}

TEST_F(Shell, RunReturnsAtOnceAndReapsItsCommand)
{
    // A second either side: a `run` that waited would take the whole
    // sleep, one that returns at once takes a start-up even on a busy
    // machine.
    const auto start = std::chrono::steady_clock::now();
    // The redirection belongs to the background command, so `late` goes to the file and the
    // caller's output stays empty.
    EXPECT_EQ(run("run " + probe() + " sleep 2000 out late >done"), 0);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(1000));
    EXPECT_EQ(output_.text(), "");

    // The background command writes into its redirection, then is reaped.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (readFile("done") != "late" && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_EQ(readFile("done"), "late");
    // Starts as true so that the loop looks at least once, and so that a deadline already used up
    // by the wait for the file counts as a failure. The command may finish writing a moment before
    // it is reaped, hence the polling.
    bool zombie = true;
    while (zombie && std::chrono::steady_clock::now() < deadline) {
        zombie = hasZombieChild();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_FALSE(zombie);
}

TEST_F(Shell, RegisteredBuiltinGoesBeforeHostPrograms)
{
    // The host has a "true" program too.
    shell::registerBuiltin("true", [](const shell::CommandLine& command, const shell::Context& context) {
        // Word 0 is the command, so at(1) is its first argument; `a b` arrives as one word with
        // its quotes removed.
        shell::writeText(context.output, "built-in " + command.words.at(1) + "\n");
        return 0;
    });
    // Upper case here against `true` at registration: the lookup ignores case.
    EXPECT_EQ(run("TRUE \"a b\""), 0);
    EXPECT_EQ(output_.text(), "built-in a b\n");
}

}  // namespace
