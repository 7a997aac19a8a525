#pragma once

#include <concepts>
#include <cstddef>
#include <set>
#include <string>
#include <type_traits>
#include <vector>

#include <exec/types.h>

#include "AOS/TagItemObject.hpp"
#include "AOS/ValueObject.hpp"

namespace AOS {

// Collects the tag items of one platform object or call, in order.
//
// checkTag refuses a tag that this builder already took with the check;
// checkObject refuses an object pointer that any builder of the program took
// with the check, for the rest of the run (a child belongs to one parent).
// Both failures write their text to the standard error stream and throw
// std::invalid_argument. Values are stored as addresses: whatever an item
// points to must outlive the platform call that consumes the items.
class TagBuilderRoot {
public:
    // Objects, hooks, dispatchers and other addresses.
    void addTag(ULONG tag, const void* pointer, bool checkTag = true, bool checkObject = false);
    void addTag(ULONG tag, std::nullptr_t, bool checkTag = true, bool checkObject = false);
    // C texts and arrays of them.
    void addTag(ULONG tag, const char* text, bool checkTag = true);
    void addTag(ULONG tag, const char* const* texts, bool checkTag = true);
    // The address of the string's own characters: the string must outlive the call.
    void addTag(ULONG tag, const std::string& text, bool checkTag = true);
    // A temporary would leave the item pointing at freed characters.
    void addTag(ULONG tag, std::string&& text, bool checkTag = true) = delete;
    void addTag(ULONG tag, bool truth, bool checkTag = true);
    // Unsigned numbers (type 0) and signed numbers (type 1), enumerations by
    // their underlying type.
    template <typename T>
        requires((std::integral<T> && !std::same_as<T, bool>) || std::is_enum_v<T>)
    void addTag(ULONG tag, T number, bool checkTag = true)
    {
        append(tag, ValueObject(number), checkTag);
    }
    void addTag(ULONG tag, RawValue raw, bool checkTag = true);
    // A function's address would otherwise pass as the truth value TRUE.
    template <typename R, typename... Args>
    void addTag(ULONG tag, R (*function)(Args...), bool checkTag = true) = delete;

    void CheckUniqueTag(ULONG tag);
    void CheckUniqueObject(ULONG tag, const void* object);

    const std::vector<TagItemObject>& getTags() const { return tags; }

protected:
    std::set<ULONG> addedTags;
    std::vector<TagItemObject> tags;

private:
    void append(ULONG tag, const ValueObject& value, bool checkTag);
};

}  // namespace AOS
