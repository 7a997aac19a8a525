#pragma once

#include <string>

#include <exec/types.h>

#include "Components/MCC/ContentListRow.hpp"

namespace Components::MCC {

// The unified diff list's own copy of a row, in the list's pool, as small
// as a big diff needs: a number column is kept as its escapes (one lasting
// copy of each, shared by all rows) and its number, a kept line as where it
// lies in the view's text, and only a row's own text is copied, whole,
// behind the record. Unpacked, a stored row shows the same columns as the
// row it was made from.
namespace ContentRowStore {

// The copy in the pool, or null when the pool has no room.
APTR construct(const ContentListRow& row, APTR pool);
void destruct(APTR stored, APTR pool);
// The stored row as a record again (line holds the kept line, if any).
void unpack(const void* stored, ContentListRow& into);
// The text column a row shows: its own text, or its pen and its kept line
// as it is shown.
std::string showText(const ContentListRow& row);

}  // namespace ContentRowStore

}  // namespace Components::MCC
