#ifndef INTUITION_WORDARGS_H
#define INTUITION_WORDARGS_H

// Turns the arguments of the variadic object calls (DoMethod, NewObject,
// SetAttrs, MUI_NewObject ...) into pointer-wide words: signed numbers are
// sign-extended, unsigned ones zero-extended, pointers keep their address.
// C varargs would leave the upper half of an int undefined.

#include <cstddef>
#include <type_traits>
#include <array>
#include <exec/types.h>
#include <utility/tagitem.h>

template <typename T>
inline IPTR toIPTR(T value)
{
    if constexpr (std::is_same_v<T, std::nullptr_t>) {
        return 0;
    } else if constexpr (std::is_pointer_v<T>) {
        return reinterpret_cast<IPTR>(value);
    } else if constexpr (std::is_enum_v<T>) {
        return toIPTR(static_cast<std::underlying_type_t<T>>(value));
    } else if constexpr (std::is_same_v<T, bool>) {
        return value ? 1 : 0;
    } else if constexpr (std::is_signed_v<T>) {
        return static_cast<IPTR>(static_cast<SIPTR>(value));
    } else {
        return static_cast<IPTR>(value);
    }
}

// Pairs the words into a TAG_DONE-terminated tag array. A trailing TAG_DONE
// given by the caller is harmless.
template <typename... A>
inline auto makeTagArray(A... args)
{
    const IPTR words[] = {toIPTR(args)..., TAG_DONE, 0};
    std::array<struct TagItem, (sizeof...(A) + 2) / 2> items{};
    for (std::size_t i = 0; i < items.size(); ++i) {
        items[i].ti_Tag = static_cast<Tag>(words[2 * i]);
        items[i].ti_Data = words[2 * i + 1];
    }
    return items;
}

#endif
