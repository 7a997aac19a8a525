#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "support/SourcePath.hpp"

extern "C" char** environ;

// git's smart http (git http-backend) on the loopback, serving the
// repositories below a drawer, pushes too (GitHttpServer.py beside this
// file, run by the system's python3). It keeps connections open between
// requests and passes the backend's answer on as it is written. Secure,
// it speaks https with a certificate of its own (the client turns
// http.sslVerify off). Its process group ends with the scope.
class GitHttpServer {
public:
    explicit GitHttpServer(const std::string& base, bool secure = false) : scheme_(secure ? "https" : "http")
    {
        int ends[2];
        if (::pipe2(ends, O_CLOEXEC) != 0) {
            ADD_FAILURE() << "no pipe";
            return;
        }
        std::vector<std::string> words = {
            "/usr/bin/python3", sourceFile(__FILE__).replace_filename("GitHttpServer.py").string(), base};
        if (secure) {
            words.emplace_back("--tls");
        }
        std::vector<char*> argv;
        for (auto& word : words) {
            argv.push_back(word.data());
        }
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        ::posix_spawn_file_actions_init(&actions);
        ::posix_spawn_file_actions_adddup2(&actions, ends[1], STDOUT_FILENO);
        posix_spawnattr_t attributes;
        ::posix_spawnattr_init(&attributes);
        ::posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
        ::posix_spawnattr_setpgroup(&attributes, 0);
        if (::posix_spawn(&pid_, argv[0], &actions, &attributes, argv.data(), environ) != 0) {
            pid_ = -1;
        }
        ::posix_spawnattr_destroy(&attributes);
        ::posix_spawn_file_actions_destroy(&actions);
        ::close(ends[1]);
        // Its first line, once it listens: the port.
        std::string line;
        char c = 0;
        while (pid_ > 0 && ::read(ends[0], &c, 1) == 1 && c != '\n') {
            line += c;
        }
        ::close(ends[0]);
        port_ = std::atoi(line.c_str());
        if (port_ <= 0) {
            ADD_FAILURE() << "the http server did not start";
        }
    }
    ~GitHttpServer()
    {
        if (pid_ > 0) {
            ::kill(-pid_, SIGKILL);
            int status = 0;
            ::waitpid(pid_, &status, 0);
        }
    }
    GitHttpServer(const GitHttpServer&) = delete;
    GitHttpServer& operator=(const GitHttpServer&) = delete;

    std::string url(const std::string& name) const
    {
        return scheme_ + "://127.0.0.1:" + std::to_string(port_) + "/" + name;
    }

private:
    std::string scheme_;
    pid_t pid_ = -1;
    int port_ = 0;
};
