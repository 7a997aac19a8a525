/*
 * Holds the failures a test plans in advance and answers, when the simulated calls ask, whether
 * one is to fail. Plans per kind are counted down as calls ask, while library names, device names
 * and version overrides stay in force until changed or reset. One mutex guards them all, and names
 * are lowered on the way in, so the lookups expect names already passed through detail::lower.
 */
#include "exec/Failures.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <map>
#include <mutex>
#include <set>

#include <intuition/classusr.h>

namespace sim::detail {
void recordError(const std::string& kind, const std::string& message, Object* obj);
}

namespace standin {
namespace {

struct Plan {
    int skip = 0;
    int count = 0;
};

struct State {
    std::mutex mutex;
    // Indexed by the numeric value of the kind, so a kind numbered above Flush would fall outside
    // the array.
    std::array<Plan, static_cast<size_t>(Failure::Flush) + 1> plans{};
    std::set<std::string> failingLibraries;
    std::map<std::string, UWORD> versions;
    std::set<std::string> failingDevices;
};

State& state() {
    static State* s = new State;  // outlives every static destructor that may allocate
    return *s;
}

std::atomic<long> ports{0};
// Set once a test plans a failure: until then the calls that ask (every
// allocation among them) need not take the lock.
std::atomic<bool> planned{false};

}  // namespace

void failNext(Failure kind, int count, int skip) {
    std::lock_guard lock(state().mutex);
    // Replaces the earlier plan of this kind rather than adding to it; a count of zero cancels it.
    state().plans[static_cast<size_t>(kind)] = Plan{skip, count};
    if (count > 0) planned.store(true, std::memory_order_release);
}

void failLibraryOpen(const std::string& name, bool fail) {
    std::lock_guard lock(state().mutex);
    if (fail)
        state().failingLibraries.insert(detail::lower(name));
    else
        state().failingLibraries.erase(detail::lower(name));
}

void setLibraryVersion(const std::string& name, UWORD version) {
    std::lock_guard lock(state().mutex);
    state().versions[detail::lower(name)] = version;
}

void failDeviceOpen(const std::string& name, bool fail) {
    std::lock_guard lock(state().mutex);
    if (fail)
        state().failingDevices.insert(detail::lower(name));
    else
        state().failingDevices.erase(detail::lower(name));
}

void resetFailures() {
    std::lock_guard lock(state().mutex);
    // The planned flag stays set, so later calls take the lock and find a count of zero.
    state().plans = {};
    state().failingLibraries.clear();
    state().versions.clear();
    state().failingDevices.clear();
}

size_t liveMessagePorts() { return static_cast<size_t>(ports.load()); }

namespace detail {

void countPort(int delta) { ports += delta; }

void recordProtocolError(const std::string& kind, const std::string& message) {
    sim::detail::recordError(kind, message, nullptr);
}

std::string lower(const std::string& text) {
    std::string out = text;
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : char(c); });
    return out;
}

// A plan first lets skip calls through, then fails count calls, and is then spent. With
// failNext(kind, 2, 1) the first call passes as skip drops to 0, the second and third fail as
// count drops to 0, and the fourth passes.
bool shouldFail(Failure kind) {
    if (!planned.load(std::memory_order_acquire)) return false;
    std::lock_guard lock(state().mutex);
    Plan& plan = state().plans[static_cast<size_t>(kind)];
    if (plan.count <= 0) return false;
    if (plan.skip > 0) {
        --plan.skip;
        return false;
    }
    --plan.count;
    return true;
}

bool libraryOpenFails(const std::string& lowerName) {
    std::lock_guard lock(state().mutex);
    return state().failingLibraries.count(lowerName) != 0;
}

bool libraryVersionOverride(const std::string& lowerName, UWORD& version) {
    std::lock_guard lock(state().mutex);
    auto it = state().versions.find(lowerName);
    if (it == state().versions.end()) return false;
    version = it->second;
    return true;
}

bool deviceOpenFails(const std::string& lowerName) {
    std::lock_guard lock(state().mutex);
    return state().failingDevices.count(lowerName) != 0;
}

}  // namespace detail
}  // namespace standin
