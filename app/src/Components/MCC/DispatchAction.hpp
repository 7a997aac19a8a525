#pragma once

#include <type_traits>
#include <utility>

#include <intuition/classes.h>
#include <intuition/classusr.h>

#include "Components/MCC/ActionDispatcherRoot.hpp"
#include "Components/MCC/InstanceData.hpp"

namespace Components::MCC {

inline constexpr const char* DispatchActionSignature =
    "std::pair<long unsigned int, bool> Components::MCC::dispatchAction(ULONG, IClass*, Object*, Msg, const char*)";

// The handling every custom class shares: creation (dispatcher and timer
// from the creation tags), setup and cleanup (adding and removing the timer
// handler), and the custom methods of the four root operations. The result
// is the method's result and whether the method was handled; the caller
// gives an unhandled method to the superclass. The signature names the
// class dispatcher in the log of a failed operation.
std::pair<IPTR, bool> dispatchAction(ULONG methodId, struct IClass* cl, Object* obj, Msg msg,
                                     const char* signature = DispatchActionSignature);

// The object's dispatcher; null when none was given.
ActionDispatcherRoot* dispatcherOf(struct IClass* cl, Object* obj);

// Reports the exception being handled under the class dispatcher's
// signature (reportFailure: the standard error stream and the output log),
// as the button hooks do. Call it only inside a catch block.
void logDispatchFailure(const char* signature);

// Calls an operation of the object's dispatcher as the interface I: 0 when
// the object has no dispatcher or the dispatcher is not an I. Whatever the
// operation throws is logged and the result is 0: an exception must not run
// into the toolkit's own dispatch.
template <typename I, typename F>
ULONG callDispatcher(const char* signature, struct IClass* cl, Object* obj, F operation)
{
    ActionDispatcherRoot* root = dispatcherOf(cl, obj);
    if (root == nullptr) {
        return 0;
    }
    I* target = nullptr;
    if constexpr (std::is_same_v<I, ActionDispatcherRoot>) {
        target = root;
    } else {
        target = dynamic_cast<I*>(root);
    }
    if (target == nullptr) {
        return 0;
    }
    try {
        return operation(*target);
    } catch (...) {
        logDispatchFailure(signature);
        return 0;
    }
}

// A class dispatcher's tail: the shared handling, then the superclass.
IPTR dispatchShared(const char* signature, struct IClass* cl, Object* obj, Msg msg);

}  // namespace Components::MCC
