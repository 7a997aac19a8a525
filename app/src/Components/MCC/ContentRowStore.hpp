#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include <exec/types.h>

#include "Components/MCC/ContentListRow.hpp"
#include "Components/MCC/ContentSplitListRow.hpp"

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

}  // namespace ContentRowStore

}  // namespace Components::MCC
