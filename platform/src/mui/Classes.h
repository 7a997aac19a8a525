#pragma once

// Makers of the built-in classes, registered in tree order by Registry.cpp.

#include <memory>

#include "mui/Toolkit.h"

namespace sim::detail {

std::unique_ptr<BuiltinClass> makeNotifyClass();
std::unique_ptr<BuiltinClass> makeFamilyClass();
std::unique_ptr<BuiltinClass> makeAreaClass();
std::unique_ptr<BuiltinClass> makeGroupClass(const char *name, const char *superName);
std::unique_ptr<BuiltinClass> makeScrollgroupClass();
std::unique_ptr<BuiltinClass> makeScrollbarClass();
std::unique_ptr<BuiltinClass> makeTextClass();
std::unique_ptr<BuiltinClass> makeStringClass();
std::unique_ptr<BuiltinClass> makeImageClass();
std::unique_ptr<BuiltinClass> makeRectangleClass();
std::unique_ptr<BuiltinClass> makeMenustripClass();
std::unique_ptr<BuiltinClass> makeMenuClass();
std::unique_ptr<BuiltinClass> makeMenuitemClass();
std::unique_ptr<BuiltinClass> makeApplicationClass();
std::unique_ptr<BuiltinClass> makeWindowClass();
std::unique_ptr<BuiltinClass> makePopstringClass();
std::unique_ptr<BuiltinClass> makePopaslClass();

// Failure injection (the driver's failNext).
void addFailures(const std::string &what, const std::string &name, int n);

// The family methods shared by Family, Group and their subclasses; true when
// the method is one of them.
bool familyMethod(Object *obj, Msg msg, IPTR &result);
// Reads repeatable child tags; a NULL child disposes every child given and
// fails.
bool createChildren(Object *obj, struct TagItem *tags, ULONG childTag);

}  // namespace sim::detail
