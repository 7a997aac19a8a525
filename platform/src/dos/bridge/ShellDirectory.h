#ifndef STANDIN_DOS_BRIDGE_SHELLDIRECTORY_H
#define STANDIN_DOS_BRIDGE_SHELLDIRECTORY_H

#include <mutex>
#include <string>

#include <sys/types.h>

namespace standin::bridge {

// What a bridge's current directory answers: the directory of the
// terminal's foreground group leader, else of the shell, else where the
// shell started. Read by any task that locks the bridge's directory; the
// bridge fills it in under the mutex.
struct ShellDirectory {
    std::mutex mutex;
    std::string start;
    int master = -1;
    pid_t shell = -1;  // -1 once reaped (its pid may be reused)

    std::string now();
};

}  // namespace standin::bridge

#endif
