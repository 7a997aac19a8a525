#pragma once

#include "Components/AbstractRoot.hpp"

namespace Components {

// A component whose root is held by the MUI wrapper T; root() returns that
// member.
template <typename T>
class NotifyRoot : public AbstractRoot {
public:
    virtual const T& root() const = 0;

protected:
    NotifyRoot() = default;
    ~NotifyRoot() = default;
};

}  // namespace Components
