/*
 * Lets one task hold a semaphore exclusively and nested, or several hold it shared. ss_Owner and
 * ss_NestCount describe the exclusive hold and ss_SharedCount the shared ones; an owner and shared
 * holds never exist together. The Obtain functions sleep until that rule lets them in, while the
 * Attempt functions test once and return.
 */
#include <condition_variable>
#include <mutex>

#include <proto/exec.h>

// All semaphores share one mutex and condition: the record itself stays a
// plain structure that may live anywhere (also in shared records).
namespace {
std::mutex& mutex() {
    static std::mutex* m = new std::mutex;
    return *m;
}
std::condition_variable& changed() {
    static std::condition_variable* c = new std::condition_variable;
    return *c;
}
}  // namespace

void InitSemaphore(struct SignalSemaphore* semaphore) {
    std::lock_guard lock(mutex());
    semaphore->ss_Link.ln_Type = NT_SIGNALSEM;
    semaphore->ss_NestCount = 0;
    semaphore->ss_SharedCount = 0;
    semaphore->ss_Owner = nullptr;
}

void ObtainSemaphore(struct SignalSemaphore* semaphore) {
    Task* self = FindTask(nullptr);
    std::unique_lock lock(mutex());
    // The owner passes at once and nests. Shared holders are counted but not named, so a task must
    // release its shared hold before it asks for an exclusive one.
    changed().wait(lock, [&] {
        return semaphore->ss_Owner == self || (!semaphore->ss_Owner && semaphore->ss_SharedCount == 0);
    });
    semaphore->ss_Owner = self;
    ++semaphore->ss_NestCount;
}

ULONG AttemptSemaphore(struct SignalSemaphore* semaphore) {
    Task* self = FindTask(nullptr);
    std::lock_guard lock(mutex());
    if (semaphore->ss_Owner == self || (!semaphore->ss_Owner && semaphore->ss_SharedCount == 0)) {
        semaphore->ss_Owner = self;
        ++semaphore->ss_NestCount;
        return TRUE;
    }
    return FALSE;
}

void ObtainSemaphoreShared(struct SignalSemaphore* semaphore) {
    Task* self = FindTask(nullptr);
    std::unique_lock lock(mutex());
    // An owner asking for shared access nests its exclusive hold instead. ObtainSemaphore and then
    // ObtainSemaphoreShared give a nest count of 2, so two releases are needed.
    if (semaphore->ss_Owner == self) {
        ++semaphore->ss_NestCount;
        return;
    }
    changed().wait(lock, [&] { return !semaphore->ss_Owner; });
    ++semaphore->ss_SharedCount;
}

ULONG AttemptSemaphoreShared(struct SignalSemaphore* semaphore) {
    Task* self = FindTask(nullptr);
    std::lock_guard lock(mutex());
    if (semaphore->ss_Owner == self) {
        ++semaphore->ss_NestCount;
        return TRUE;
    }
    if (semaphore->ss_Owner) return FALSE;
    ++semaphore->ss_SharedCount;
    return TRUE;
}

void ReleaseSemaphore(struct SignalSemaphore* semaphore) {
    Task* self = FindTask(nullptr);
    std::lock_guard lock(mutex());
    if (semaphore->ss_Owner == self) {
        if (--semaphore->ss_NestCount <= 0) {
            semaphore->ss_NestCount = 0;
            semaphore->ss_Owner = nullptr;
        }
    } else if (semaphore->ss_SharedCount > 0) {
        --semaphore->ss_SharedCount;
    }
    // Waiters for different semaphores sleep on this one condition; waking just one could pick a
    // waiter for another semaphore.
    changed().notify_all();
}
