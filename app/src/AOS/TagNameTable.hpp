#pragma once

#include <cstddef>
#include <map>
#include <span>
#include <string>

#include <exec/types.h>

// How the value of an attribute is written after its name and "=".
enum class TagValueKind : LONG {
    Default = 0,      // unsigned decimal
    String = 1,       // the text pointed to, in double quotes
    StringArray = 2,  // the array's address in hexadecimal
    Bool = 3,         // TRUE for exactly 1, otherwise FALSE
    Byte = 4,         // low 8 bits, signed decimal
    Char = 5,         // low 8 bits as a character in single quotes
    Word = 6,         // low 16 bits, signed decimal
    Long = 7,         // signed decimal
    ULong = 8,        // unsigned decimal
    Pointer = 9,      // hexadecimal
    Integer64 = 10,   // hexadecimal
};

// The names of the toolkit's attributes and of the file requester's tags that
// the program uses, with the kind of value each takes. Built once; when two
// rows share a value the first row's name stays (MUIA_ExportID over
// MUIA_ObjectID).
class TagNameTable {
public:
    struct Row {
        ULONG tag;
        const char* name;
        TagValueKind kind;
    };
    struct Entry {
        std::string name;
        TagValueKind kind;
    };

    static const std::map<ULONG, Entry>& entries();
    // nullptr when the tag has no name.
    static const Entry* find(ULONG tag);
    // Every row in the order of insertion.
    static std::span<const Row> rows();
};

// The name of a tag, or "0x" and its hexadecimal digits when it has none.
std::string tagName(ULONG tag);
