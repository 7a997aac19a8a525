#include "dos/shell/WatchedStart.h"

#include <cerrno>
#include <cstdlib>
#include <string_view>
#include <thread>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "dos/shell/RunningPrograms.h"

namespace standin::shell {

namespace {

// An unnamed file that takes the program's error stream: it never blocks the
// program (as a pipe nobody reads would) and goes when the last descriptor
// closes, also when the program outlives the watch.
class ErrorFile {
public:
    ErrorFile()
    {
        const char* tmp = std::getenv("TMPDIR");
        std::string name = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/quillmere-start-XXXXXX";
        fd_ = ::mkostemp(name.data(), O_CLOEXEC);
        if (fd_ >= 0) {
            ::unlink(name.c_str());
        }
    }
    ~ErrorFile()
    {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    ErrorFile(const ErrorFile&) = delete;
    ErrorFile& operator=(const ErrorFile&) = delete;

    int fd() const { return fd_; }

    // The last non-empty line written, at most a few hundred bytes of it.
    std::string lastLine() const
    {
        if (fd_ < 0) {
            return "";
        }
        std::string text(4096, '\0');
        const off_t size = ::lseek(fd_, 0, SEEK_END);
        const off_t from = size > static_cast<off_t>(text.size()) ? size - static_cast<off_t>(text.size()) : 0;
        const ssize_t n = ::pread(fd_, text.data(), text.size(), from);
        text.resize(n > 0 ? static_cast<size_t>(n) : 0);
        while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) {
            text.pop_back();
        }
        const size_t start = text.rfind('\n');
        std::string line = start == std::string::npos ? text : text.substr(start + 1);
        if (line.size() > 300) {
            line.resize(300);
        }
        return line;
    }

private:
    int fd_ = -1;
};

}  // namespace

std::string startWatched(SpawnRequest request, std::chrono::milliseconds watch)
{
    const std::string name = request.arguments.empty() ? request.program : request.arguments.front();
    // Once the program is ending, nothing starts.
    if (const ProgramStart gate; !gate.allowed()) {
        return name + ": not started: the program is ending";
    }
    const ErrorFile errors;
    request.error = errors.fd();
    std::string failure;
    const pid_t pid = spawnProgram(request, failure);
    if (pid < 0) {
        return name + ": " + failure;
    }
    const auto deadline = std::chrono::steady_clock::now() + watch;
    int status = 0;
    for (;;) {
        const pid_t ended = ::waitpid(pid, &status, WNOHANG);
        if (ended == pid) {
            break;
        }
        if (ended < 0 && errno != EINTR) {
            return "";  // reaped elsewhere: nothing to report
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            std::thread([pid] { waitProgram(pid); }).detach();
            return "";
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (WIFSIGNALED(status)) {
        return signalNote(name, WTERMSIG(status));
    }
    const int code = WIFEXITED(status) ? WEXITSTATUS(status) : ReturnCodeKilled;
    if (code == 0) {
        return "";
    }
    const std::string said = errors.lastLine();
    return name + " ended with return code " + std::to_string(code) + (said.empty() ? "" : " (" + said + ")");
}

}  // namespace standin::shell
