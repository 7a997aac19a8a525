/*
 * Ties a custom class to a C++ object: the constructor creates it, the destructor deletes it. A
 * class without its own dispatcher gets one that passes each message to the superclass.
 */
#include "MUI/MCC/CustomClassScope.hpp"

#include <stdexcept>

#include <clib/alib_protos.h>
#include <proto/muimaster.h>

namespace MUI {

IPTR defaultDispatcher(struct IClass* cl, Object* obj, Msg msg)
{
    return DoSuperMethodA(cl, obj, msg);
}

namespace {
// On this platform a class's dispatcher is entered through the native
// function's address.
const void* const DefaultDispatcherGate = reinterpret_cast<const void*>(&defaultDispatcher);
}  // namespace

CustomClassScope::CustomClassScope(const std::string& superClassName, ULONG instanceSize, const void* dispatcher)
    : superClassName(superClassName)
{
    const void* entry = dispatcher != nullptr ? dispatcher : DefaultDispatcherGate;
    customClass = MUI_CreateCustomClass(nullptr, this->superClassName.c_str(), nullptr, instanceSize, entry);
    // After this throw the destructor does not run, which is fine since there is no class to
    // delete.
    if (customClass == nullptr) {
        throw std::runtime_error(
            "MUI::CustomClassScope::CustomClassScope(const string&, long unsigned int, const void*) "
            "MUI_CreateCustomClass(" +
            this->superClassName + ") failed!");
    }
}

// Dispose the objects of this class first: the toolkit cannot delete a class still in use.
CustomClassScope::~CustomClassScope()
{
    if (customClass != nullptr) {
        MUI_DeleteCustomClass(customClass);
    }
}

}  // namespace MUI
