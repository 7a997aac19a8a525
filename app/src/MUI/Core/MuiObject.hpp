#pragma once

#include <string>
#include <vector>

#include <intuition/classusr.h>

#include "AOS/TagItemObject.hpp"

namespace MUI {

// A new object of a built-in or external class by name ("Group.mui",
// "TextEditor.mcc"); throws std::invalid_argument when the toolkit refuses.
Object* muiObject(const std::string& className, const std::vector<AOS::TagItemObject>& tags);

// A new object of one of the program's custom classes, registered on first
// use as a subclass of superClassName with the instance size and dispatcher
// (used only then); throws std::invalid_argument when the toolkit refuses.
Object* amccObject(const std::string& customClassName, const std::string& superClassName,
                   const std::vector<AOS::TagItemObject>& tags, ULONG instanceSize, const void* dispatcher);

// Whether the object's class, or one of its superclasses, is the class of
// that name.
bool isInstanceOf(const Object* object, const char* className);

}  // namespace MUI
