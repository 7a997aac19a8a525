#pragma once

#include <string>

struct Task;

namespace AOS::Exec {

// exec.library look-ups.
class Library {
public:
    Library() = delete;

    // The own task.
    static Task* FindTask();
    // The task of that name, or nullptr.
    static Task* FindTask(const std::string& name);
    // The own task's address as pointerToString writes it.
    static std::string TaskAddressText();
};

}  // namespace AOS::Exec
