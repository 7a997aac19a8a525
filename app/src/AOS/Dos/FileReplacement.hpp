#pragma once

#include <string>

#include <exec/types.h>

namespace AOS::Dos {

// What a replacement does where the name is a symbolic link.
enum class AtLink {
    ReplaceWhatItLeadsTo,  // the link stays; the file it leads to is replaced
    Refuse,                // nothing is written (a file of the user's working tree)
};

// Writes the text whole to a new file beside the file that is replaced (the
// path, or where a link there leads), under a name no other writer uses and
// with the old file's protection bits from its creation on, flushes it to
// disk and swaps it in, so that the file holds the old text or the new one,
// never a part. False when anything failed (the flush too), with IoErr()'s
// code in error and the platform's fault text in reason: the old file is
// then untouched and the new one removed.
bool replaceFileText(const std::string& platformPath, const std::string& text, AtLink atLink, LONG& error,
                     std::string& reason);

}  // namespace AOS::Dos
