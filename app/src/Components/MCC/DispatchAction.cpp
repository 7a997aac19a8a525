/*
 * Answers the methods that custom classes have in common and turns their own methods into calls on
 * a C++ dispatcher object. A class dispatcher enters through dispatchShared, which tries
 * dispatchAction and hands what that leaves to the superclass. Creation fills the instance data
 * from the tags; setup, cleanup and the callbacks later read it, with a null ihn_Object meaning
 * that the object has no timer.
 */
#include "Components/MCC/DispatchAction.hpp"


#include <clib/alib_protos.h>
#include <libraries/mui.h>
#include <proto/intuition.h>
#include <proto/utility.h>
#include <utility/tagitem.h>

#include "Core/FailureReport.hpp"
#include "MUI/MCC/Identifiers.hpp"

namespace Components::MCC {

namespace {

constexpr ULONG TimerFlag = 1;

// The application the object belongs to: the render info's while set up,
// otherwise the tree's.
Object* applicationOf(Object* obj)
{
    if (Object* app = _app(obj)) {
        return app;
    }
    IPTR app = 0;
    GetAttr(MUIA_ApplicationObject, obj, &app);
    return reinterpret_cast<Object*>(app);
}

IPTR create(struct IClass* cl, Object* obj, Msg msg)
{
    // The superclass makes the object, so the instance data can be reached only after this call;
    // on 0 there is nothing to fill in.
    const IPTR created = DoSuperMethodA(cl, obj, msg);
    if (created == 0) {
        return 0;
    }
    Object* object = reinterpret_cast<Object*>(created);
    InstanceData* data = instanceData(cl, object);
    data->dispatcher = nullptr;
    data->timer.ihn_Object = nullptr;

    struct TagItem* state = reinterpret_cast<struct opSet*>(msg)->ops_AttrList;
    // NextTagItem follows chained lists and skips the control tags, which a plain walk over the
    // array would misread.
    while (struct TagItem* tag = NextTagItem(&state)) {
        if (tag->ti_Tag == MCCA_Dispatcher) {
            if (tag->ti_Data != 0) {
                data->dispatcher = reinterpret_cast<ActionDispatcherRoot*>(tag->ti_Data);
            }
        } else if (tag->ti_Tag == MCCA_TimerInterval) {
            data->timer.ihn_Flags = TimerFlag;
            // The field has 16 bits, so only the low 16 of the interval count: 1000 stays 1000,
            // while 70000 becomes 4464.
            data->timer.ihn_millis = static_cast<UWORD>(tag->ti_Data & 0xffff);
            data->timer.ihn_Object = object;
            data->timer.ihn_Method = MCCM_OnTimer;
        }
    }
    return created;
}

IPTR setup(struct IClass* cl, Object* obj, Msg msg)
{
    if (DoSuperMethodA(cl, obj, msg) == 0) {
        return 0;
    }
    InstanceData* data = instanceData(cl, obj);
    // The handler waits for the superclass's setup to succeed; a failed setup returns above with
    // nothing added.
    if (data->timer.ihn_Object != nullptr) {
        DoMethod(applicationOf(obj), MUIM_Application_AddInputHandler, &data->timer);
    }
    return 1;
}

IPTR cleanup(struct IClass* cl, Object* obj, Msg msg)
{
    if (DoSuperMethodA(cl, obj, msg) == 0) {
        return 0;
    }
    InstanceData* data = instanceData(cl, obj);
    if (data->timer.ihn_Object != nullptr) {
        DoMethod(applicationOf(obj), MUIM_Application_RemInputHandler, &data->timer);
    }
    return 1;
}

}  // namespace

ActionDispatcherRoot* dispatcherOf(struct IClass* cl, Object* obj)
{
    if (cl == nullptr || obj == nullptr) {
        return nullptr;
    }
    return instanceData(cl, obj)->dispatcher;
}

void logDispatchFailure(const char* signature)
{
    reportFailure(signature);
}

std::pair<IPTR, bool> dispatchAction(ULONG methodId, struct IClass* cl, Object* obj, Msg msg, const char* signature)
{
    switch (methodId) {
    case OM_NEW:
        return {create(cl, obj, msg), true};
    case OM_DISPOSE:
        return {DoSuperMethodA(cl, obj, msg), true};
    case MUIM_Setup:
        return {setup(cl, obj, msg), true};
    case MUIM_Cleanup:
        return {cleanup(cl, obj, msg), true};
    case MCCM_OnTimer:
        return {callDispatcher<ActionDispatcherRoot>(signature, cl, obj, [](auto& d) { return d.OnTimer(); }), true};
    case MCCM_OnClick:
        return {callDispatcher<ActionDispatcherRoot>(signature, cl, obj, [](auto& d) { return d.OnClick(); }), true};
    case MCCM_OnActiveEntry:
        return {callDispatcher<ActionDispatcherRoot>(signature, cl, obj, [](auto& d) { return d.OnActiveEntry(); }),
                true};
    case MCCM_OnDoubleClickEntry:
        // The operation's result is dropped: the method answers 0 whatever it returns.
        callDispatcher<ActionDispatcherRoot>(signature, cl, obj, [](auto& d) { return d.OnDoubleClickEntry(); });
        return {0, true};
    default:
        // 0 is a valid result of handled methods too, so the flag alone tells the caller to ask
        // the superclass.
        return {0, false};
    }
}

IPTR dispatchShared(const char* signature, struct IClass* cl, Object* obj, Msg msg)
{
    const auto [result, handled] = dispatchAction(static_cast<ULONG>(msg->MethodID), cl, obj, msg, signature);
    return handled ? result : DoSuperMethodA(cl, obj, msg);
}

}  // namespace Components::MCC
