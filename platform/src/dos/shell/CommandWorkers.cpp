#include "dos/shell/CommandWorkers.h"

#include <pthread.h>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <utility>

namespace standin::shell {

namespace {

class Workers {
public:
    explicit Workers(const Workers* inherited) : inherited_(inherited) {}

    void run(BackgroundJob job)
    {
        {
            std::lock_guard lock(mutex_);
            if (free_ > 0) {
                // Every job queued is one a free thread will take.
                --free_;
                jobs_.push_back(std::move(job));
                job = nullptr;
            }
        }
        if (!job) {
            wake_.notify_one();
            return;
        }
        std::thread([this, first = std::move(job)]() mutable { serve(std::move(first)); }).detach();
    }

private:
    [[noreturn]] void serve(BackgroundJob job)
    {
        for (;;) {
            std::function<void()> then = job();
            job = nullptr;
            {
                std::lock_guard lock(mutex_);
                ++free_;
            }
            if (then) {
                then();
                then = nullptr;
            }
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return !jobs_.empty(); });
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<BackgroundJob> jobs_;
    int free_ = 0;  // threads that will take a queued job
    [[maybe_unused]] const Workers* inherited_;  // the set of the process this one was forked from
};

// Never destroyed: its threads wait on it until the process ends.
Workers*& keptWorkers()
{
    static Workers* kept = [] {
        // A child forked from a process with kept threads has none of them,
        // while its copy of the set counts them and may hold their lock: it
        // starts a set of its own. The copy stays reachable from the new set.
        ::pthread_atfork(nullptr, nullptr, [] {
            Workers*& current = keptWorkers();
            current = new Workers(current);
        });
        return new Workers(nullptr);
    }();
    return kept;
}

Workers& workers()
{
    return *keptWorkers();
}

std::atomic<void (*)()>& firstRunWork()
{
    static std::atomic<void (*)()> work{nullptr};
    return work;
}

}  // namespace

void runInBackground(BackgroundJob job)
{
    workers().run(std::move(job));
    if (void (*work)() = firstRunWork().exchange(nullptr)) {
        work();
    }
}

void whenFirstRunInBackground(void (*work)())
{
    firstRunWork() = work;
}

}  // namespace standin::shell
