#pragma once

#include <memory>
#include <new>
#include <type_traits>
#include <utility>

// An allocator whose resize() leaves new elements of a trivial type
// uninitialised (value-initialisation becomes default-initialisation): a
// vector sized once and then written element by element is not first filled
// with zeros.
template <typename T, typename Base = std::allocator<T>>
class UninitialisedAllocator : public Base {
    using Traits = std::allocator_traits<Base>;

public:
    template <typename U>
    struct rebind {
        using other = UninitialisedAllocator<U, typename Traits::template rebind_alloc<U>>;
    };

    using Base::Base;
    UninitialisedAllocator() = default;
    template <typename U, typename B>
    UninitialisedAllocator(const UninitialisedAllocator<U, B>& other) noexcept : Base(other)
    {
    }

    template <typename U>
    void construct(U* at) noexcept(std::is_nothrow_default_constructible_v<U>)
    {
        ::new (static_cast<void*>(at)) U;
    }
    template <typename U, typename... Args>
    void construct(U* at, Args&&... args)
    {
        Traits::construct(static_cast<Base&>(*this), at, std::forward<Args>(args)...);
    }
};
