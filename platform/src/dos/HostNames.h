#ifndef STANDIN_DOS_HOST_NAMES_H
#define STANDIN_DOS_HOST_NAMES_H

// File names at the host boundary. The platform's names are Latin-1, one
// byte a character; the host's are UTF-8. A host name goes to the program in
// Latin-1 when it is UTF-8 within U+00FF. Any other host name (characters
// beyond Latin-1, bytes that are not UTF-8) goes as its host bytes, so it can
// still be named back. Names coming in are looked up in both forms: the
// program also names files in host bytes it read from a host program (git's
// paths are UTF-8).

#include <string>
#include <string_view>

namespace standin::dos {

// The name the program sees for a host directory entry.
std::string platformNameOf(std::string_view hostName);

// The host name of an entry that does not exist yet: text that already is
// UTF-8 stays as it is; other text is Latin-1 and becomes UTF-8.
std::string hostNameOf(std::string_view platformName);

// The UTF-8 form of a Latin-1 name; empty when the name is all ASCII, where
// both forms are the same.
std::string utf8FormOf(std::string_view latin1Name);

// Equal without regard to case, Latin-1 letters included.
bool sameNameNoCase(std::string_view a, std::string_view b);

}  // namespace standin::dos

#endif
