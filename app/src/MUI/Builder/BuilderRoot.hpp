#pragma once

#include <string>
#include <utility>

#include <exec/types.h>
#include <intuition/classusr.h>

#include "AOS/TagBuilderRoot.hpp"
#include "MUI/Core/MuiObject.hpp"
#include "MUI/Root.hpp"
#include "MUI/StringStorageCollector.hpp"

namespace MUI {

// The base of every builder: T is the concrete builder (its setters return
// T&), U the wrapper that object() returns. It holds the class to create,
// the custom class name (empty for a built-in class) and the object id under
// which the StringStorageCollector keeps this builder's texts.
//
// object() creates a built-in class's object; object(size, dispatcher) a
// custom class's, registering the class on first use. A custom-class builder
// deletes the plain object(), which could register its class without its
// instance size and dispatcher.
template <typename T, typename U>
class BuilderRoot : public AOS::TagBuilderRoot {
public:
    U object() const { return create(0, nullptr); }
    U object(ULONG instanceSize, const void* dispatcher) const { return create(instanceSize, dispatcher); }

    const std::string& getClassName() const { return className; }
    const std::string& getCustomClassName() const { return customClassName; }
    ULONG getObjectId() const { return objectId; }

protected:
    explicit BuilderRoot(std::string className, std::string customClassName = {})
        : className(std::move(className)), customClassName(std::move(customClassName))
    {
    }
    BuilderRoot(const BuilderRoot&) = delete;
    BuilderRoot& operator=(const BuilderRoot&) = delete;

    T& self() { return static_cast<T&>(*this); }

    T& addULONG(ULONG attribute, ULONG value)
    {
        addTag(attribute, value);
        return self();
    }
    T& addLONG(ULONG attribute, LONG value)
    {
        addTag(attribute, value);
        return self();
    }
    T& addBool(ULONG attribute, bool value)
    {
        addTag(attribute, value);
        return self();
    }
    // A text MUI keeps by pointer: the collector copies it for the object.
    T& addCollectorText(ULONG attribute, const std::string& text)
    {
        const char* copy = StringStorageCollector::instance().Add(objectId, attribute, text);
        addTag(attribute, copy);
        return self();
    }
    // The caller's characters, which must outlive the object.
    T& addCallerText(ULONG attribute, const std::string& text)
    {
        addTag(attribute, text);
        return self();
    }
    T& addCallerText(ULONG attribute, const char* text)
    {
        addTag(attribute, text);
        return self();
    }
    // A group child: null adds nothing; an object may be a child only once
    // in the whole run.
    T& addChild(ULONG attribute, Object* child)
    {
        if (child != nullptr) {
            addTag(attribute, static_cast<const void*>(child), false, true);
        }
        return self();
    }
    // A family child: null adds nothing; no checks.
    T& addFamilyChild(ULONG attribute, Object* child)
    {
        if (child != nullptr) {
            addTag(attribute, static_cast<const void*>(child), false, false);
        }
        return self();
    }
    // A single object attribute (root object, pop-up string ...).
    T& addObject(ULONG attribute, Object* object)
    {
        addTag(attribute, static_cast<const void*>(object), true, false);
        return self();
    }
    T& addPointer(ULONG attribute, const void* pointer)
    {
        addTag(attribute, pointer, true, false);
        return self();
    }

    U create(ULONG instanceSize, const void* dispatcher) const
    {
        Object* created = customClassName.empty()
                              ? muiObject(className, tags)
                              : amccObject(customClassName, className, tags, instanceSize, dispatcher);
        U wrapper(created);
        if (objectId != 0) {
            StringStorageCollector::instance().FinalizeObject(objectId, created);
        }
        return wrapper;
    }

    std::string className;
    std::string customClassName;
    ULONG objectId = 0;
};

}  // namespace MUI
