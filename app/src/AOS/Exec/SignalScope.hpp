#pragma once

#include <exec/types.h>

struct Task;

namespace AOS::Exec {

// One signal bit of the own task, from exec AllocSignal to FreeSignal. A task
// that has no free signal left throws std::runtime_error.
class SignalScope {
public:
    SignalScope();
    ~SignalScope();

    SignalScope(const SignalScope&) = delete;
    SignalScope& operator=(const SignalScope&) = delete;

    ULONG mask() const { return 1UL << static_cast<unsigned>(bit); }
    // The task that owns the signal and may wait for it.
    Task* task() const { return owner; }

private:
    BYTE bit;
    Task* owner;
};

}  // namespace AOS::Exec
