#ifndef STANDIN_DOS_HANDLER_MOUNTFILE_H
#define STANDIN_DOS_HANDLER_MOUNTFILE_H

// The stand-in's mount file: one "Key = value" a line, "#" starts a comment,
// keys without regard to case. An unknown key, a key given twice, a line
// without "=", an empty value or a number out of range makes the whole file
// malformed (typos must not pass).
//
//   Handler   (required)  platform path of the handler library, relative to
//                         the mount file's drawer
//   Entry     Handler_Main
//   StackSize 65536       bytes, above 0
//   Priority  0           -128..127
//   Startup   0           integer handed over in the start-up packet
//
// Numbers are decimal, or hexadecimal after "0x".

#include <string>
#include <exec/types.h>

namespace standin::dos {

struct MountFile {
    std::string handler;
    std::string entry = "Handler_Main";
    LONG stackSize = 65536;
    LONG priority = 0;
    SIPTR startup = 0;
};

// False with the reason ("line 3: unknown key \"Stak\"") and an IoErr code.
bool parseMountFile(const std::string& text, MountFile& file, std::string& reason, LONG& error);

}  // namespace standin::dos

#endif
