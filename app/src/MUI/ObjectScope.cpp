/*
 * Ties an object's disposal to the end of a C++ scope.
 */
#include "MUI/ObjectScope.hpp"

#include <stdexcept>

#include <proto/muimaster.h>

namespace MUI {

ObjectScope::ObjectScope(Object* object) : owned(object)
{
    // After this throw the destructor does not run, so MUI_DisposeObject() is not reached with
    // null.
    if (object == nullptr) {
        throw std::runtime_error("MUI::ObjectScope::ObjectScope(Object*) nullptr Object!");
    }
}

ObjectScope::~ObjectScope()
{
    MUI_DisposeObject(owned);
}

}  // namespace MUI
