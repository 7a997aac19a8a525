#pragma once

// git's own daemon for tests that push and fetch over git://.

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

extern "C" char** environ;

namespace gitdaemon {

// A free port on the loopback (bound once to learn it, then let go).
inline int freePort()
{
    const int probe = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ::bind(probe, reinterpret_cast<sockaddr*>(&address), length);
    ::getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(probe);
    return ntohs(address.sin_port);
}

inline bool accepts(int port)
{
    const int probe = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<uint16_t>(port));
    const bool connected = ::connect(probe, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    ::close(probe);
    return connected;
}

// git's own daemon on the loopback, serving the repositories below a
// drawer over git:// (pushes too), in a process group of its own that ends
// with the scope.
class GitDaemon {
public:
    explicit GitDaemon(const std::string& base) : port_(freePort())
    {
        std::vector<std::string> words = {"git", "daemon", "--reuseaddr", "--listen=127.0.0.1",
                                          "--port=" + std::to_string(port_), "--base-path=" + base,
                                          "--export-all", "--enable=receive-pack", base};
        std::vector<char*> argv;
        for (auto& word : words) {
            argv.push_back(word.data());
        }
        argv.push_back(nullptr);
        posix_spawnattr_t attributes;
        ::posix_spawnattr_init(&attributes);
        ::posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
        ::posix_spawnattr_setpgroup(&attributes, 0);
        if (::posix_spawnp(&pid_, "git", nullptr, &attributes, argv.data(), environ) != 0) {
            pid_ = -1;
        }
        ::posix_spawnattr_destroy(&attributes);
        for (int tries = 0; pid_ > 0 && tries < 200 && !accepts(port_); ++tries) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    }
    ~GitDaemon()
    {
        if (pid_ > 0) {
            ::kill(-pid_, SIGTERM);
            int status = 0;
            ::waitpid(pid_, &status, 0);
        }
    }
    GitDaemon(const GitDaemon&) = delete;
    GitDaemon& operator=(const GitDaemon&) = delete;

    std::string url(const std::string& name) const
    {
        return "git://127.0.0.1:" + std::to_string(port_) + "/" + name;
    }

private:
    int port_;
    pid_t pid_ = -1;
};

}  // namespace gitdaemon

using gitdaemon::GitDaemon;
