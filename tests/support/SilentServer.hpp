#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

// A server on the loopback that takes every connection (the system's
// backlog does) and never sends a byte. A guard closes it after the given
// time (a minute and a half unless told), so that a transfer that would
// wait for ever ends with a failed test instead of a hung one; a test of a
// bound gives the bound, and a transfer that outlived it fails as timedOut.
class SilentServer {
public:
    explicit SilentServer(std::chrono::seconds guard = std::chrono::seconds(90))
    {
        socket_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (socket_ < 0 || ::bind(socket_, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
            ::listen(socket_, 64) != 0 ||
            ::getsockname(socket_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
            ADD_FAILURE() << "no listening socket";
            return;
        }
        port_ = ntohs(address.sin_port);
        watchdog_ = std::thread([this, guard] {
            std::unique_lock lock(mutex_);
            if (!ended_.wait_for(lock, guard, [this] { return done_; })) {
                timedOut_ = true;
                ::shutdown(socket_, SHUT_RDWR);
            }
        });
    }
    ~SilentServer()
    {
        {
            std::lock_guard lock(mutex_);
            done_ = true;
        }
        ended_.notify_all();
        if (watchdog_.joinable()) {
            watchdog_.join();
        }
        if (socket_ >= 0) {
            ::close(socket_);
        }
    }
    SilentServer(const SilentServer&) = delete;
    SilentServer& operator=(const SilentServer&) = delete;

    std::string url(const std::string& scheme = "http") const
    {
        return scheme + "://127.0.0.1:" + std::to_string(port_) + "/silent.git";
    }
    bool timedOut() const
    {
        std::lock_guard lock(mutex_);
        return timedOut_;
    }

private:
    int socket_ = -1;
    int port_ = 0;
    mutable std::mutex mutex_;
    std::condition_variable ended_;
    bool done_ = false;
    bool timedOut_ = false;
    std::thread watchdog_;
};
