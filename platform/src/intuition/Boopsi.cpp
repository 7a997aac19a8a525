// The object system: rootclass, object storage, method calls.
//
// An object's block is [padding][header][instance data of the class chain];
// Object* points just past the header and is 16-byte aligned. Disposed
// blocks are filled with 0xDB, marked with the poison class and kept for the
// rest of the process, so no new object ever gets a disposed one's address
// and any later call on it is caught.

#include <cstdlib>
#include <cstring>
#include <exception>
#include <new>
#include <set>
#include <vector>

#include <clib/alib_protos.h>
#include <exec/lists.h>
#include <proto/intuition.h>
#include <standin/script.h>

#include "mui/Toolkit.h"

#include <exec/libraries.h>

#include "exec/Registry.h"

struct Library *IntuitionBase = nullptr;

namespace {

struct Library intuitionLibrary {};
const bool intuitionRegistered = [] {
    standin::exec::registerLibrary("intuition.library", 50, &intuitionLibrary);
    return true;
}();

}  // namespace

namespace sim::detail {

namespace {

constexpr size_t kPrefix = 32;  // room for the header, keeps Object* aligned

struct Quarantine {
    std::vector<void *> blocks;
};

// Never destroyed: the blocks stay reachable until the process ends.
Quarantine &quarantine()
{
    static Quarantine *q = new Quarantine;
    return *q;
}

IPTR poisonDispatcher(struct IClass *, Object *obj, Msg)
{
    recordError("use-after-dispose", "a method reached a disposed object", obj);
    return 0;
}

std::exception_ptr lastRecorded;

// Objects alive, for the inspector (never destroyed, so objects left at exit
// stay reachable).
std::set<Object *> &liveSet()
{
    static std::set<Object *> *s = new std::set<Object *>;
    return *s;
}

}  // namespace

struct IClass poisonClass = {poisonDispatcher, nullptr, "disposed", 0, 0, 0, 0, 0, 0, nullptr};

bool isDisposed(Object *obj)
{
    return obj && OCLASS(obj) == &poisonClass;
}

void recordCurrentException()
{
    auto current = std::current_exception();
    if (!current || current == lastRecorded) {
        return;
    }
    lastRecorded = current;
    std::string what = "unknown exception";
    try {
        std::rethrow_exception(current);
    } catch (const sim::Stalled &) {
        // A scripted run ending: recorded as `script` where it was thrown.
        return;
    } catch (const std::exception &e) {
        what = e.what();
    } catch (...) {
    }
    recordError("exception", what, nullptr);
}

std::vector<Object *> liveObjects()
{
    return {liveSet().begin(), liveSet().end()};
}

IPTR callDispatcher(struct IClass *cl, Object *obj, Msg msg)
{
    try {
        return cl->cl_Dispatcher(cl, obj, msg);
    } catch (...) {
        recordCurrentException();
        throw;
    }
}

// rootclass: allocation, counting, poisoning.
IPTR rootDispatcher(struct IClass *cl, Object *obj, Msg msg)
{
    (void)cl;
    switch (msg->MethodID) {
    case OM_NEW: {
        auto *trueClass = reinterpret_cast<struct IClass *>(obj);
        const size_t size = kPrefix + trueClass->cl_InstOffset + trueClass->cl_InstSize;
        void *block = std::aligned_alloc(16, (size + 15) & ~size_t(15));
        if (!block) {
            return 0;
        }
        std::memset(block, 0, size);
        auto *object = reinterpret_cast<Object *>(static_cast<UBYTE *>(block) + kPrefix);
        OCLASS(object) = trueClass;
        ++trueClass->cl_ObjectCount;
        liveSet().insert(object);
        return reinterpret_cast<IPTR>(object);
    }
    case OM_DISPOSE: {
        struct IClass *trueClass = OCLASS(obj);
        if (trueClass->cl_ObjectCount > 0) {
            --trueClass->cl_ObjectCount;
        }
        const size_t size = kPrefix + trueClass->cl_InstOffset + trueClass->cl_InstSize;
        void *block = reinterpret_cast<UBYTE *>(obj) - kPrefix;
        std::memset(block, 0xDB, size);
        OCLASS(obj) = &poisonClass;
        quarantine().blocks.push_back(block);
        liveSet().erase(obj);
        return 0;
    }
    default:
        return 0;
    }
}

}  // namespace sim::detail

using namespace sim::detail;

Object *NewObjectA(struct IClass *classPtr, ClassID classID, struct TagItem *tags)
{
    if (!classPtr && classID) {
        classPtr = findClass(classID);
    }
    if (!classPtr) {
        return nullptr;
    }
    struct opSet msg = {OM_NEW, tags, nullptr};
    return reinterpret_cast<Object *>(
        callDispatcher(classPtr, reinterpret_cast<Object *>(classPtr), reinterpret_cast<Msg>(&msg)));
}

void DisposeObject(Object *obj)
{
    if (!obj) {
        return;
    }
    if (isDisposed(obj)) {
        recordError("use-after-dispose", "DisposeObject of a disposed object", obj);
        return;
    }
    if (Object *parent = parentOf(obj)) {
        recordError("dispose-attached", "an object that still has a parent is disposed", obj);
        detachChild(parent, obj);
    }
    IPTR msg[] = {OM_DISPOSE};
    callDispatcher(OCLASS(obj), obj, reinterpret_cast<Msg>(msg));
}

IPTR SetAttrsA(Object *obj, struct TagItem *tags)
{
    struct opSet msg = {OM_SET, tags, nullptr};
    return DoMethodA(obj, reinterpret_cast<Msg>(&msg));
}

ULONG GetAttr(ULONG attrID, Object *obj, IPTR *storage)
{
    struct opGet msg = {OM_GET, attrID, storage};
    return static_cast<ULONG>(DoMethodA(obj, reinterpret_cast<Msg>(&msg)));
}

IPTR DoMethodA(Object *obj, Msg message)
{
    if (!obj) {
        return 0;
    }
    if (isDisposed(obj)) {
        recordError("use-after-dispose", "method " + std::to_string(message->MethodID) + " on a disposed object", obj);
        return 0;
    }
    return callDispatcher(OCLASS(obj), obj, message);
}

IPTR DoSuperMethodA(struct IClass *cl, Object *obj, Msg message)
{
    if (!cl || !obj || !cl->cl_Super) {
        return 0;
    }
    return callDispatcher(cl->cl_Super, obj, message);
}

IPTR CoerceMethodA(struct IClass *cl, Object *obj, Msg message)
{
    if (!cl || !obj) {
        return 0;
    }
    if (isDisposed(obj)) {
        recordError("use-after-dispose", "method on a disposed object", obj);
        return 0;
    }
    return callDispatcher(cl, obj, message);
}

APTR NextObject(APTR objectPtrPtr)
{
    // *objectPtrPtr holds the current node; the object is just past it.
    auto **current = static_cast<struct MinNode **>(objectPtrPtr);
    struct MinNode *node = *current;
    if (!node || !node->mln_Succ) {
        return nullptr;
    }
    *current = node->mln_Succ;
    return BASEOBJECT(reinterpret_cast<struct _Object *>(node));
}

void ModifyIDCMP(struct Window *window, ULONG flags)
{
    if (window) {
        window->IDCMPFlags = flags;
    }
}
