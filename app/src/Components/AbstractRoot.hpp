#pragma once

#include <intuition/classusr.h>

namespace Components {

// Every component: it builds and holds one MUI object, its root, which
// others reach through object() (to add it to a group, to find its
// application). The toolkit holds components by address, so they are
// neither copied nor moved.
class AbstractRoot {
public:
    virtual Object* object() const = 0;

    AbstractRoot(const AbstractRoot&) = delete;
    AbstractRoot& operator=(const AbstractRoot&) = delete;

protected:
    AbstractRoot() = default;
    ~AbstractRoot() = default;
};

}  // namespace Components
