/*
 * Collects protocol errors in one process-wide list and passes on word of changed objects. The
 * error side is guarded by a mutex: recordError appends, while clearErrors and expectError take
 * entries out. Invalidation is a separate path without that lock, running from the layout to the
 * registered observers and then to the public hook.
 */
#include <mutex>

#include <standin/errors.h>
#include <standin/invalidate.h>

#include "mui/Toolkit.h"
#include "render/Layout.h"

namespace sim {

namespace {

// Errors may be recorded from any task (exec's protocol errors).
std::mutex &listMutex()
{
    // Allocated once and not deleted, so it remains usable while other static objects are being
    // destroyed at exit.
    static std::mutex *m = new std::mutex;
    return *m;
}

std::vector<ProtocolError> &list()
{
    static std::vector<ProtocolError> *l = new std::vector<ProtocolError>;
    return *l;
}

}  // namespace

std::function<void(Object *, Invalidation)> onInvalidate;

// Hands out the live list without taking the lock, so a reference or iterator from it must not be
// used while another task may record or clear errors.
const std::vector<ProtocolError> &errors()
{
    return list();
}

void clearErrors()
{
    std::lock_guard lock(listMutex());
    list().clear();
}

// Removes just the first error of that kind, so two recorded "handler" errors need two calls.
bool expectError(const std::string &kind)
{
    std::lock_guard lock(listMutex());
    auto &l = list();
    for (auto it = l.begin(); it != l.end(); ++it) {
        if (it->kind == kind) {
            l.erase(it);
            return true;
        }
    }
    return false;
}

std::string errorsText()
{
    std::lock_guard lock(listMutex());
    std::string text;
    for (const auto &e : list()) {
        text += e.kind + ": " + e.message + "\n";
    }
    return text;
}

namespace detail {

void recordError(const std::string &kind, const std::string &message, Object *obj)
{
    std::lock_guard lock(listMutex());
    list().push_back({kind, message, obj});
}

std::vector<std::function<void(Object *, Change, ULONG)>> &observers()
{
    static auto *o = new std::vector<std::function<void(Object *, Change, ULONG)>>;
    return *o;
}

void addInvalidationObserver(std::function<void(Object *, Change, ULONG)> fn)
{
    observers().push_back(std::move(fn));
}

void invalidate(Object *obj, Change what, ULONG detail)
{
    layoutInvalidated(obj, what, detail);
    // An observer must not register another one from inside its call, as growing the vector would
    // invalidate this loop.
    for (const auto &fn : observers()) {
        fn(obj, what, detail);
    }
    if (onInvalidate) {
        onInvalidate(obj, static_cast<Invalidation>(what));
    }
}

}  // namespace detail

}  // namespace sim
