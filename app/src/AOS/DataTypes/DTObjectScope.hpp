#pragma once

#include <string>

#include <intuition/classusr.h>

namespace AOS::DataTypes {

// A datatype object of a file (NewDTObjectA). When creation fails the object
// is null, or, with throwOnError, std::runtime_error is thrown.
class DTObjectScope {
public:
    DTObjectScope(const std::string& name, bool throwOnError);
    ~DTObjectScope();

    DTObjectScope(const DTObjectScope&) = delete;
    DTObjectScope& operator=(const DTObjectScope&) = delete;

    Object* object() const { return dtObject; }

private:
    std::string name;
    Object* dtObject;
};

}  // namespace AOS::DataTypes
