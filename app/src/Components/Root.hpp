#pragma once

#include "Components/NotifyRoot.hpp"

namespace Components {

// The base of components: object() is the object of the wrapper that root()
// returns, the same one for the component's whole life.
template <typename T>
class Root : public NotifyRoot<T> {
public:
    Object* object() const override { return this->root().object(); }

protected:
    Root() = default;
    ~Root() = default;
};

}  // namespace Components
