#pragma once

// The width of a list cell's text (toolkit escapes included) exactly as
// RichText lays it out, cheaply enough to measure every entry of a big
// list: in a font whose printable ASCII characters all have one advance
// (the fixed font), a one-line ASCII text is as wide as that many
// characters, whatever its styles and pens; any other text is laid out
// once and remembered by its text (a list's cells repeat: status names,
// numbers in a proportional font).

#include <string>

#include <exec/types.h>

namespace sim::detail {

int cellWidth(const std::string &raw, LONG muiFont);

}  // namespace sim::detail
