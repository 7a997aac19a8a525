/*
 * Creates toolkit objects from C++ tag lists and tests what class an object belongs to. Both
 * creators turn the tags into a native array, make the object, free the array and throw when the
 * result is null. They differ in the source of the class: one takes a public name, the other asks
 * the custom class registry.
 */
#include "MUI/Core/MuiObject.hpp"

#include <stdexcept>

#include <proto/intuition.h>
#include <proto/muimaster.h>

#include "AOS/TagItemArray.hpp"
#include "MUI/CustomClass/Manager.hpp"
#include "MUI/MCC/CustomClassScope.hpp"

namespace MUI {

Object* muiObject(const std::string& className, const std::vector<AOS::TagItemObject>& tags)
{
    TagItemArray array = toTagItemArray(tags);
    Object* object = MUI_NewObjectA(className.c_str(), array.get());
    // Freed before the null test, so the throw below leaks nothing.
    deleteTagItemArray(array);
    if (object == nullptr) {
        throw std::invalid_argument(
            "Object* MUI::muiObject(const string&, const std::vector<AOS::TagItemObject>&) MUI_NewObjectA(" +
            className + ") returned nullptr");
    }
    return object;
}

Object* amccObject(const std::string& customClassName, const std::string& superClassName,
                   const std::vector<AOS::TagItemObject>& tags, ULONG instanceSize, const void* dispatcher)
{
    TagItemArray array = toTagItemArray(tags);
    Object* object = nullptr;
    try {
        CustomClassScope* scope =
            CustomClassManagerCore::instance().getOrCreate(customClassName, superClassName, instanceSize, dispatcher);
        // The class goes in by pointer with a null name.
        object = NewObjectA(scope->getClass(), nullptr, array.get());
    } catch (...) {
        // Creating the class can throw, and the array must be freed on that path too.
        deleteTagItemArray(array);
        throw;
    }
    deleteTagItemArray(array);
    if (object == nullptr) {
        throw std::invalid_argument(
            "Object* MUI::amccObject(const string&, const string&, const std::vector<AOS::TagItemObject>&, long "
            "unsigned int, const void*) NewObjectA(" +
            superClassName + ") returned nullptr");
    }
    return object;
}

bool isInstanceOf(const Object* object, const char* className)
{
    if (object == nullptr) {
        return false;
    }
    // An unknown name gives null, which the loop never matches, so the answer is false.
    struct IClass* wanted = MUI_GetClass(className);
    for (struct IClass* cl = OCLASS(const_cast<Object*>(object)); cl != nullptr; cl = cl->cl_Super) {
        if (cl == wanted) {
            return true;
        }
    }
    return false;
}

}  // namespace MUI
