#pragma once

#include <exec/semaphores.h>

namespace AOS::Exec {

// An exec signal semaphore (recursive per task), initialised on construction.
class Semaphore {
public:
    Semaphore();

    Semaphore(const Semaphore&) = delete;
    Semaphore& operator=(const Semaphore&) = delete;

    void obtain();
    void release();

    SignalSemaphore* semaphore() { return &signalSemaphore; }

private:
    SignalSemaphore signalSemaphore{};
};

// Holds a semaphore obtained for the scope's lifetime.
class SemaphoreScope {
public:
    explicit SemaphoreScope(Semaphore& semaphore);
    ~SemaphoreScope();

    SemaphoreScope(const SemaphoreScope&) = delete;
    SemaphoreScope& operator=(const SemaphoreScope&) = delete;

private:
    Semaphore& held;
};

}  // namespace AOS::Exec
