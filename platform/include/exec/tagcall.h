#ifndef EXEC_TAGCALL_H
#define EXEC_TAGCALL_H

// Stand-in helper behind the varargs tag calls (AllocDosObjectTags,
// SystemTags, CreateNewProcTags, ...): the arguments are tag/data pairs
// ending with TAG_DONE, each converted to a pointer-sized word, so that
// integers, pointers and enums may be mixed as on the platform.

#include <array>
#include <type_traits>
#include <exec/types.h>
#include <utility/tagitem.h>

namespace standin_tagcall {

template <typename T>
inline IPTR word(T value) {
    if constexpr (std::is_pointer_v<T> || std::is_null_pointer_v<T>)
        return reinterpret_cast<IPTR>(value);
    else if constexpr (std::is_enum_v<T>)
        return static_cast<IPTR>(static_cast<std::underlying_type_t<T>>(value));
    else if constexpr (std::is_signed_v<T>)
        return static_cast<IPTR>(static_cast<intptr_t>(value));
    else
        return static_cast<IPTR>(value);
}

// Holds the tag list for the duration of one call.
template <size_t N>
struct TagList {
    std::array<TagItem, (N + 1) / 2 + 1> items{};
    template <typename... A>
    explicit TagList(A... args) {
        const IPTR words[] = {word(args)..., 0};
        size_t n = 0;
        for (size_t i = 0; i < N; i += 2) {
            items[n].ti_Tag = static_cast<Tag>(words[i]);
            items[n].ti_Data = (i + 1 < N) ? words[i + 1] : 0;
            ++n;
        }
        items[n].ti_Tag = TAG_DONE;
    }
    TagItem* get() { return items.data(); }
};

}  // namespace standin_tagcall

#endif
