#pragma once

#include <string>

#include <intuition/classes.h>
#include <libraries/mui.h>

namespace MUI {

// Owns one custom class from its creation to its deletion. Made and deleted
// only by the custom-class registry; never copied or moved.
class CustomClassScope {
public:
    // A null dispatcher gives every method to the superclass.
    CustomClassScope(const std::string& superClassName, ULONG instanceSize, const void* dispatcher);
    ~CustomClassScope();
    CustomClassScope(const CustomClassScope&) = delete;
    CustomClassScope& operator=(const CustomClassScope&) = delete;

    struct IClass* getClass() const { return customClass->mcc_Class; }
    struct MUI_CustomClass* getCustomClass() const { return customClass; }
    const std::string& getSuperClassName() const { return superClassName; }

private:
    std::string superClassName;
    struct MUI_CustomClass* customClass = nullptr;
};

// The default dispatcher: every method goes unchanged to the superclass.
IPTR defaultDispatcher(struct IClass* cl, Object* obj, Msg msg);

}  // namespace MUI
