#pragma once

#include <cstddef>
#include <string>
#include <type_traits>

#include <exec/types.h>
#include <intuition/classusr.h>
#include <proto/intuition.h>
#include <utility/hooks.h>

namespace MUI {

// The base of every wrapper: one MUI object, never owned; copying copies the
// pointer. Typed primitives read an attribute with GetAttr and write one with
// a single-tag SetAttrsA.
class Root {
public:
    Root() = default;
    // Throws std::invalid_argument for a null object.
    explicit Root(const Object* object);

    Object* object() const { return muiObject; }

    // get<char>: the lowest byte; get<ULONG>/get<LONG>: the 32-bit value;
    // get<bool>: true only for exactly 1; get<APTR>/<Object*>/<Hook*>: the
    // pointer; get<std::string>: the text pointed to, "" for null.
    template <typename T>
    T get(ULONG attribute) const
    {
        IPTR word = 0;
        GetAttr(attribute, muiObject, &word);
        if constexpr (std::is_same_v<T, char>) {
            return static_cast<char>(word & 0xff);
        } else if constexpr (std::is_same_v<T, bool>) {
            return static_cast<ULONG>(word) == 1;
        } else if constexpr (std::is_same_v<T, ULONG>) {
            return static_cast<ULONG>(word);
        } else if constexpr (std::is_same_v<T, LONG>) {
            return static_cast<LONG>(static_cast<ULONG>(word));
        } else if constexpr (std::is_same_v<T, std::string>) {
            const char* text = reinterpret_cast<const char*>(word);
            return text != nullptr ? std::string(text) : std::string();
        } else {
            static_assert(std::is_pointer_v<T>, "unsupported attribute type");
            return reinterpret_cast<T>(word);
        }
    }

    // Writes one word: numbers as 32-bit values (LONG sign-extended, bool as
    // 1 or 0), pointers as addresses, nullptr as 0. A std::string is written
    // as the address of its own characters: it must outlive every use MUI
    // makes of it (or be a text the StringStorageCollector holds), so a
    // temporary is refused.
    template <typename T>
    void set(ULONG attribute, const T& value) const
    {
        setWord(attribute, toWord(value));
    }
    template <typename T>
        requires std::is_same_v<T, std::string>
    void set(ULONG attribute, T&& value) const = delete;

protected:
    void setWord(ULONG attribute, IPTR word) const;

    template <typename T>
    static IPTR toWord(const T& value)
    {
        if constexpr (std::is_same_v<T, std::nullptr_t>) {
            return 0;
        } else if constexpr (std::is_same_v<T, std::string>) {
            return reinterpret_cast<IPTR>(value.c_str());
        } else if constexpr (std::is_array_v<T>) {
            return reinterpret_cast<IPTR>(&value[0]);
        } else if constexpr (std::is_same_v<T, bool>) {
            return value ? 1 : 0;
        } else if constexpr (std::is_pointer_v<T>) {
            return reinterpret_cast<IPTR>(value);
        } else if constexpr (std::is_signed_v<T> || std::is_enum_v<T>) {
            return static_cast<IPTR>(static_cast<SIPTR>(static_cast<LONG>(value)));
        } else {
            return static_cast<IPTR>(static_cast<ULONG>(value));
        }
    }

    Object* muiObject = nullptr;
};

}  // namespace MUI
