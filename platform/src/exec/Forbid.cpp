/*
 * Lets one thread at a time hold a nestable lock, recorded as an owner and a depth; other threads
 * block until the depth is back at zero. The mutex guards just those two fields and is not held
 * between Forbid and Permit. releaseForbidFully returns the depth it gave up, which
 * reacquireForbid needs to restore the nesting.
 */
#include "exec/TaskRecord.h"

#include <condition_variable>
#include <mutex>
#include <thread>

#include <proto/exec.h>

// Forbid/Permit: one process-wide recursive lock. Wait() gives it up while
// the task sleeps and takes it back afterwards, as the platform does.
namespace {

struct ForbidLock {
    std::mutex mutex;
    std::condition_variable free;
    std::thread::id owner;
    int depth = 0;
};

ForbidLock& forbid() {
    static ForbidLock* lock = new ForbidLock;
    return *lock;
}

void acquire(int depth) {
    ForbidLock& f = forbid();
    std::unique_lock lock(f.mutex);
    auto self = std::this_thread::get_id();
    if (f.depth > 0 && f.owner == self) {
        f.depth += depth;
        return;
    }
    f.free.wait(lock, [&] { return f.depth == 0; });
    f.owner = self;
    f.depth = depth;
}

}  // namespace

namespace standin::exec {

int releaseForbidFully() {
    ForbidLock& f = forbid();
    std::lock_guard lock(f.mutex);
    // Zero means this thread held nothing, and reacquireForbid then does nothing.
    if (f.depth == 0 || f.owner != std::this_thread::get_id()) return 0;
    int depth = f.depth;
    f.depth = 0;
    f.owner = {};
    f.free.notify_all();
    return depth;
}

void reacquireForbid(int depth) {
    if (depth > 0) acquire(depth);
}

}  // namespace standin::exec

void Forbid(void) { acquire(1); }

void Permit(void) {
    ForbidLock& f = forbid();
    std::lock_guard lock(f.mutex);
    if (f.depth == 0 || f.owner != std::this_thread::get_id()) return;
    if (--f.depth == 0) {
        f.owner = {};
        f.free.notify_all();
    }
}

// Shares the one depth: Forbid then Disable reaches 2, and other threads wait until both are
// undone.
void Disable(void) { Forbid(); }
void Enable(void) { Permit(); }
