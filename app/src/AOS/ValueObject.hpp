#pragma once

#include <concepts>
#include <cstddef>
#include <type_traits>

#include <exec/types.h>

namespace AOS {

// A word handed over unchanged, with a type code of its own.
struct RawValue {
    IPTR word;
};

// One tag value together with the kind it was given as. The stored word is
// pointer-wide, so addresses survive whole; signed numbers are sign-extended.
class ValueObject {
public:
    enum Type : LONG {
        Unsigned = 0,  // unsigned number or truth value (1 / 0)
        Signed = 1,    // signed number, two's complement
        Pointer = 2,   // an address
        Raw = 3,       // a word taken as given
    };

    // Integers: unsigned ones keep their value, signed ones are sign-extended.
    template <std::integral T>
        requires(!std::same_as<T, bool>)
    ValueObject(T number)
        : type(std::is_signed_v<T> ? Signed : Unsigned),
          word(std::is_signed_v<T> ? static_cast<IPTR>(static_cast<SIPTR>(number)) : static_cast<IPTR>(number))
    {
    }

    // Enumerations travel as their underlying number (never as a truth value).
    template <typename E>
        requires std::is_enum_v<E>
    ValueObject(E e) : ValueObject(static_cast<std::underlying_type_t<E>>(e))
    {
    }

    ValueObject(bool truth) : type(Unsigned), word(truth ? 1 : 0) {}
    ValueObject(const void* pointer) : type(Pointer), word(reinterpret_cast<IPTR>(pointer)) {}
    ValueObject(std::nullptr_t) : type(Pointer), word(0) {}
    explicit ValueObject(RawValue raw) : type(Raw), word(raw.word) {}

    // The word as the platform receives it in a tag item.
    IPTR value() const;
    LONG typeCode() const { return type; }

    bool operator==(const ValueObject&) const = default;

private:
    LONG type;
    IPTR word;
};

}  // namespace AOS
