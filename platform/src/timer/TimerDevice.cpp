#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <map>
#include <mutex>
#include <set>
#include <thread>

#include <devices/timer.h>
#include <proto/exec.h>
#include "exec/Failures.h"
#include "exec/Registry.h"

// timer.device: units 0 and 1; TR_ADDREQUEST on one timer thread that keeps
// a deadline queue on the monotonic clock. Every request sent is replied
// exactly once: at its deadline with io_Error 0, or by AbortIO with
// IOERR_ABORTED; whoever takes it out of the queue under the lock replies it.
namespace {

using Clock = std::chrono::steady_clock;

class TimerDriver : public standin::exec::DeviceDriver {
public:
    BYTE open(struct IORequest* io, ULONG unit, ULONG) override {
        if (unit != UNIT_MICROHZ && unit != UNIT_VBLANK) return IOERR_OPENFAIL;
        io->io_Unit = &units_[unit];
        return 0;
    }

    void beginIO(struct IORequest* io) override {
        if (io->io_Command == TR_GETSYSTIME) {
            auto now = std::chrono::system_clock::now().time_since_epoch();
            auto micros = std::chrono::duration_cast<std::chrono::microseconds>(now).count();
            auto* tr = reinterpret_cast<timerequest*>(io);
            tr->tr_time.tv_secs = static_cast<ULONG>(micros / 1000000);
            tr->tr_time.tv_micro = static_cast<ULONG>(micros % 1000000);
            finish(io, 0);
            return;
        }
        if (io->io_Command != TR_ADDREQUEST) {
            finish(io, IOERR_NOCMD);
            return;
        }
        auto* tr = reinterpret_cast<timerequest*>(io);
        // Callers may put the whole time into tv_micro.
        UQUAD micros = UQUAD(tr->tr_time.tv_secs) * 1000000 + tr->tr_time.tv_micro;
        tr->tr_time.tv_secs = static_cast<ULONG>(micros / 1000000);
        tr->tr_time.tv_micro = static_cast<ULONG>(micros % 1000000);
        Clock::time_point deadline = Clock::now() + std::chrono::microseconds(micros);
        {
            std::lock_guard lock(mutex_);
            if (inFlight_.count(io)) {
                char text[64];
                std::snprintf(text, sizeof text, "SendIO(%p) of a timer request in flight", static_cast<void*>(io));
                standin::detail::recordProtocolError("request-in-flight", text);
                return;
            }
            io->io_Flags &= static_cast<UBYTE>(~IOF_QUICK);
            inFlight_[io] = queue_.emplace(deadline, io);
            startThread();
        }
        changed_.notify_all();
    }

    LONG abortIO(struct IORequest* io) override {
        {
            std::lock_guard lock(mutex_);
            auto it = inFlight_.find(io);
            if (it == inFlight_.end()) return -1;
            queue_.erase(it->second);
            inFlight_.erase(it);
        }
        changed_.notify_all();
        io->io_Error = IOERR_ABORTED;
        standin::exec::completeIO(io);
        return 0;
    }

private:
    using Queue = std::multimap<Clock::time_point, IORequest*>;

    static void finish(struct IORequest* io, BYTE error) {
        io->io_Error = error;
        standin::exec::completeIO(io);  // replies unless it was a quick DoIO
    }

    void startThread() {
        if (running_) return;
        running_ = true;
        // Detached: the end of the host process never waits for it.
        std::thread([this] { run(); }).detach();
    }

    void run() {
        std::unique_lock lock(mutex_);
        for (;;) {
            if (queue_.empty()) {
                changed_.wait(lock);
                continue;
            }
            auto first = queue_.begin();
            if (Clock::now() < first->first) {
                // Waits on the system clock for the steady remainder: a wait on
                // the steady clock goes through pthread_cond_clockwait, which the
                // sanitizer runtimes do not intercept, and never wakes there.
                changed_.wait_until(lock, std::chrono::system_clock::now() + (first->first - Clock::now()));
                continue;
            }
            IORequest* io = first->second;
            queue_.erase(first);
            inFlight_.erase(io);
            lock.unlock();
            finish(io, 0);
            lock.lock();
        }
    }

    std::mutex mutex_;
    std::condition_variable changed_;
    Queue queue_;
    std::map<IORequest*, Queue::iterator> inFlight_;
    bool running_ = false;
    Unit units_[2]{};
};

[[maybe_unused]] const bool timerRegistered = [] {
    standin::exec::registerDevice(TIMERNAME, std::make_shared<TimerDriver>());
    return true;
}();

}  // namespace
