#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include <exec/types.h>
#include <intuition/classusr.h>
#include <libraries/mui.h>

#include "Components/MCC/ContentListRow.hpp"
#include "Components/MCC/ContentSplitListRow.hpp"
#include "Components/MCC/DispatchAction.hpp"

namespace Components::MCC {

// The diff lists' own copy of a row, in the list's pool, as small
// as a big diff needs: a number column is kept as its escapes (one lasting
// copy of each, shared by all rows) and its number, a kept line as where it
// lies in the view's text, and only a row's own text is copied, whole,
// behind the record. Unpacked, a stored row shows the same columns as the
// row it was made from.
namespace ContentRowStore {

using Kept = ContentListRow::Kept;

// The width of a number column.
constexpr std::size_t NumberField = 32;

// What a row shows beside its number columns, as ContentListRow has it.
struct ShownText {
    const char* text = "";
    std::string_view line;
    Kept kept = Kept::Line;
    const char* highlight = "";
};

// The copy in the pool of a row with one or two number columns (their
// texts, each at most NumberField - 1 bytes), or null when the pool has no
// room.
APTR construct(std::span<const std::string_view> numbers, const ShownText& shown, APTR pool);
APTR construct(const ContentListRow& row, APTR pool);
APTR construct(const ContentSplitListRow& row, APTR pool);
void destruct(APTR stored, APTR pool);
// The stored row again: its number columns into the fields given (each
// NumberField bytes), the rest into into.
void unpack(const void* stored, std::span<char* const> numbers, ShownText& into);
void unpack(const void* stored, ContentListRow& into);
void unpack(const void* stored, ContentSplitListRow& into);
// The text column a row shows: its own text, or its pen and its kept line
// as it is shown.
std::string showText(const ShownText& shown);

// The dispatcher of a diff list class whose rows are Row records: the list
// keeps them in the store's form and shows them through display (null for
// the title row); the rest is every list's.
template <typename Row>
IPTR dispatch(const char* signature, struct IClass* cl, Object* obj, Msg msg,
              void (*display)(const void* stored, char** columns))
{
    const auto* const words = reinterpret_cast<const IPTR*>(msg);
    switch (msg->MethodID) {
    case MUIM_List_Construct:
        return words[1] == 0 ? 0
                             : reinterpret_cast<IPTR>(construct(*reinterpret_cast<const Row*>(words[1]),
                                                                reinterpret_cast<APTR>(words[2])));
    case MUIM_List_Destruct:
        if (words[1] != 0) {
            destruct(reinterpret_cast<APTR>(words[1]), reinterpret_cast<APTR>(words[2]));
        }
        return 0;
    case MUIM_List_Display:
        display(reinterpret_cast<const void*>(words[1]), reinterpret_cast<char**>(words[2]));
        return 0;
    default:
        return dispatchShared(signature, cl, obj, msg);
    }
}

}  // namespace ContentRowStore

}  // namespace Components::MCC
