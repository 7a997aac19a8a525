#ifndef STANDIN_DOS_HOST_NAMES_H
#define STANDIN_DOS_HOST_NAMES_H

// File names at the host boundary. The host's names are UTF-8, and so is the
// program's text (its lists draw it, its settings store it), so names go to
// the program as the host has them. Coming in, a name may also be in
// Latin-1, as a shell page (one byte a cell) holds it: an entry is found by
// its own bytes or by its Latin-1 form, and a new entry named in Latin-1 is
// made in UTF-8.

#include <string>
#include <string_view>

namespace standin::dos {

// The Latin-1 form of a host name that is UTF-8 within U+00FF; any other
// name unchanged.
std::string latin1FormOf(std::string_view hostName);

// The host name of an entry that does not exist yet: text that already is
// UTF-8 stays as it is; other text is Latin-1 and becomes UTF-8.
std::string hostNameOf(std::string_view name);

// The UTF-8 form of a Latin-1 name; empty when the name is all ASCII, where
// both forms are the same.
std::string utf8FormOf(std::string_view latin1Name);

// Equal without regard to case, Latin-1 letters included.
bool sameNameNoCase(std::string_view a, std::string_view b);

}  // namespace standin::dos

#endif
