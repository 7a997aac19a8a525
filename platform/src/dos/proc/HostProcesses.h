#pragma once

// What the host says of its processes in /proc, for the shell and the
// bridge, which signal whole groups and sessions of processes they started.

#include <functional>
#include <string>

#include <sys/types.h>

namespace standin::proc {

// The fields of /proc/PID/stat that the callers need.
struct HostProcess {
    pid_t pid = 0;
    char state = 0;  // 'R', 'S', 'Z' …
    int parent = 0;
    int group = 0;
    int session = 0;
    std::string name;  // the program's name as the kernel keeps it
    // Processor time used, its own and that of its children it has waited
    // for, in the system's clock ticks.
    unsigned long long processorTicks = 0;
};

// Calls visit for every process the host lists, in no order; a process
// that ends during the walk is left out.
void forEachHostProcess(const std::function<void(const HostProcess&)>& visit);

}  // namespace standin::proc
