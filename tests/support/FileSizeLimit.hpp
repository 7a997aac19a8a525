#pragma once

#include <sys/resource.h>

#include <csignal>
#include <iostream>

// While it lives, no file of the test's process grows beyond the limit: a
// write that crosses it fails as on a full disk (the signal that would end
// the process is ignored meanwhile).
//
// The limit holds for the standard streams too when they go to a file (a
// captured stream, a run whose output is redirected): a report written
// meanwhile fails and marks the stream bad, which would silence every later
// report of the process. The streams get back the state they had.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
        : handler(std::signal(SIGXFSZ, SIG_IGN)),
          coutState(std::cout.rdstate()),
          cerrState(std::cerr.rdstate()),
          clogState(std::clog.rdstate())
    {
        getrlimit(RLIMIT_FSIZE, &before);
        rlimit limited = before;
        limited.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limited);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &before);
        std::signal(SIGXFSZ, handler);
        std::cout.clear(coutState);
        std::cerr.clear(cerrState);
        std::clog.clear(clogState);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit before{};
    void (*handler)(int);
    std::ios_base::iostate coutState;
    std::ios_base::iostate cerrState;
    std::ios_base::iostate clogState;
};
