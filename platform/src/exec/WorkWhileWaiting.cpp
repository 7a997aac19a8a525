/*
 * Keeps two functions per thread in thread-local slots that start empty: one is done once and
 * emptied, the other stays until it is replaced. No lock is needed, since these calls reach only
 * the calling thread's slots; work left on one thread is invisible to another.
 */
#include "exec/WorkWhileWaiting.h"

#include <utility>

namespace standin::exec {

namespace {

std::function<void()>& workLeft()
{
    thread_local std::function<void()> work;
    return work;
}

std::function<void()>& workWhileBlocked()
{
    thread_local std::function<void()> work;
    return work;
}

}  // namespace

void setWorkWhileBlocked(std::function<void()> work)
{
    workWhileBlocked() = std::move(work);
}

bool hasWorkWhileBlocked()
{
    return static_cast<bool>(workWhileBlocked());
}

void doWorkWhileBlocked()
{
    // An empty function tests false, so a thread that set no work does nothing here.
    if (const std::function<void()>& work = workWhileBlocked()) {
        work();
    }
}

void leaveForNextWait(std::function<void()> work)
{
    workLeft() = std::move(work);
}

void doWorkLeftBeforeWaiting()
{
    std::function<void()>& left = workLeft();
    if (!left) {
        return;
    }
    // Taken first: the work may itself wait on a program's output.
    const std::function<void()> work = std::exchange(left, nullptr);
    work();
}

}  // namespace standin::exec
