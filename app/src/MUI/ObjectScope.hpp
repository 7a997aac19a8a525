#pragma once

#include <intuition/classusr.h>

namespace MUI {

// Owns one object that belongs to no parent; disposing it disposes its
// whole tree.
class ObjectScope {
public:
    // Throws std::runtime_error for a null object.
    explicit ObjectScope(Object* object);
    ~ObjectScope();
    ObjectScope(const ObjectScope&) = delete;
    ObjectScope& operator=(const ObjectScope&) = delete;

    Object* object() const { return owned; }

private:
    Object* owned;
};

}  // namespace MUI
