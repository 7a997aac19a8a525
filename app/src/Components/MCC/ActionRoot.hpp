#pragma once

namespace Components::MCC {

// The wrapper of an object of one of the program's custom classes over the
// wrapper T of its superclass: a T and nothing more, so a component rooted
// on T keeps it as its T member.
template <typename T>
class ActionRoot : public T {
public:
    using T::T;
    ActionRoot() = default;
};

}  // namespace Components::MCC
