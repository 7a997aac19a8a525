/*
 * Writes tag lists as readable text for diagnosis. dumpTagList walks the records and sends most of
 * them through tagItemToString, which looks up the tag's name and value kind in the name table and
 * lets valueText format the value. Two attributes bypass the table's kind because their values
 * need their own treatment. String values are followed as pointers, so the texts must still be
 * alive when the list is dumped.
 */
#include "AOS/TagListText.hpp"

#include <charconv>
#include <cstring>

#include <libraries/mui.h>

#include "AOS/TagNameTable.hpp"

namespace {

// The TextEditor attribute that its builder sets with an object.
constexpr ULONG TextEditorObjectTag = 0xad00001a;
// Image specs up to this number are built-in images, above it the
// address of a spec text.
constexpr IPTR LastBuiltinImage = 55;

// "0x" and the whole word in lowercase hexadecimal: addresses are not cut.
std::string hexWord(IPTR value)
{
    // Two digits for each byte of the word. to_chars writes no NUL, so result.ptr marks the end of
    // the digits.
    char digits[2 * sizeof(IPTR) + 1];
    const auto result = std::to_chars(digits, digits + sizeof(digits), value, 16);
    return "0x" + std::string(digits, result.ptr);
}

std::string valueText(TagValueKind kind, IPTR value)
{
    switch (kind) {
    case TagValueKind::String:
        return quotedString(reinterpret_cast<const char*>(value));
    case TagValueKind::StringArray:
    case TagValueKind::Pointer:
    case TagValueKind::Integer64:
        return hexWord(value);
    case TagValueKind::Bool:
        return boolToString(value);
    case TagValueKind::Byte:
        // The signed type turns the high bit into a sign: 0xff reads as -1, 0x7f as 127.
        return std::to_string(static_cast<BYTE>(value & 0xff));
    case TagValueKind::Char:
        return charToString(static_cast<char>(value & 0xff));
    case TagValueKind::Word:
        return std::to_string(static_cast<WORD>(value & 0xffff));
    // Numbers are read from their low 32 bits, so a LONG and its ULONG
    // pattern read alike.
    case TagValueKind::Long:
        // 0xffffffff reads as -1 here and as 4294967295 under ULong.
        return std::to_string(static_cast<LONG>(static_cast<ULONG>(value)));
    case TagValueKind::ULong:
        return std::to_string(static_cast<ULONG>(value));
    case TagValueKind::Default:
        break;
    }
    // Reached by the Default kind and by a kind value outside the enumeration.
    return std::to_string(value);
}

}  // namespace

std::string boolToString(IPTR value)
{
    return value == 1 ? "TRUE" : "FALSE";
}

std::string charToString(char c)
{
    return std::string("'") + c + "'";
}

std::string quotedString(const char* text)
{
    if (text == nullptr) {
        return "NULL";
    }
    return std::string("\"") + text + "\"";
}

std::string tagItemToString(const struct TagItem& item)
{
    if (const TagNameTable::Entry* entry = TagNameTable::find(item.ti_Tag)) {
        return entry->name + "=" + valueText(entry->kind, item.ti_Data);
    }
    return tagName(item.ti_Tag) + "=" + std::to_string(item.ti_Data);
}

std::string dumpTagList(const struct TagItem* list)
{
    std::string text = "(";
    // A null list skips the loop and gives "(TAG_END)".
    for (const struct TagItem* item = list; item != nullptr && item->ti_Tag != TAG_DONE; ++item) {
        if (item->ti_Tag == MUIA_Image_Spec) {
            text += tagName(item->ti_Tag) + "=";
            // The value is a number or an address, so it must be sorted out before being followed:
            // 55 is printed as a number, 56 is already taken as a pointer.
            if (item->ti_Data <= LastBuiltinImage) {
                text += std::to_string(item->ti_Data);
            } else {
                const char* spec = reinterpret_cast<const char*>(item->ti_Data);
                // Only a spec text starting with "5:" is shown in quotes; others appear as their
                // address.
                text += std::strncmp(spec, "5:", 2) == 0 ? quotedString(spec) : hexWord(item->ti_Data);
            }
        } else if (item->ti_Tag == TextEditorObjectTag) {
            // Tested before the table is asked, so the object is written as an address whatever
            // kind its entry has.
            text += tagName(item->ti_Tag) + "=" + hexWord(item->ti_Data);
        } else {
            text += tagItemToString(*item);
        }
        text += ", ";
    }
    return text + "TAG_END)";
}
