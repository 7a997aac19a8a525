#pragma once

namespace AOS::Dos {

// While it lives, the calling task resolves names as a person typed them on
// a shell page (Latin-1, without regard to case, where the exact name is
// not there); names from git or a listing are never resolved so. The task's
// earlier setting comes back at the end.
class TypedNamesScope {
public:
    TypedNamesScope();
    ~TypedNamesScope();
    TypedNamesScope(const TypedNamesScope&) = delete;
    TypedNamesScope& operator=(const TypedNamesScope&) = delete;

private:
    bool before;
};

}  // namespace AOS::Dos
