/*
 * Creates a datatype object from a file name and disposes of it when the scope ends.
 */
#include "AOS/DataTypes/DTObjectScope.hpp"

#include <stdexcept>

#include <proto/datatypes.h>

namespace AOS::DataTypes {

// The object is created from the member's text, so name must stay declared before dtObject:
// members initialise in declaration order.
DTObjectScope::DTObjectScope(const std::string& name, bool throwOnError)
    : name(name)
    , dtObject(NewDTObjectA(const_cast<char*>(this->name.c_str()), nullptr))
{
    if (dtObject == nullptr && throwOnError)
        throw std::runtime_error("AOS::DataTypes::DTObjectScope::DTObjectScope(const string&, bool)"
                                 " NewDTObject("
                                 + name + ") failed!");
}

DTObjectScope::~DTObjectScope()
{
    if (dtObject != nullptr)
        DisposeDTObject(dtObject);
}

}  // namespace AOS::DataTypes
