#pragma once

#include <string>

#include <exec/types.h>
#include <utility/tagitem.h>

// Diagnostic texts of tag lists: name=value, with the value written by the
// kind the tag name table gives the attribute.

// "TRUE" when the value is exactly 1, otherwise "FALSE".
std::string boolToString(IPTR value);
// The character between single quotes.
std::string charToString(char c);
// The text between double quotes; NULL (unquoted) for a null pointer.
std::string quotedString(const char* text);

// One item as name=value; an unnamed tag as its hexadecimal number and the
// value in unsigned decimal.
std::string tagItemToString(const struct TagItem& item);

// Every record before the first TAG_DONE, each followed by ", ", between
// "(" and "TAG_END)".
std::string dumpTagList(const struct TagItem* list);
