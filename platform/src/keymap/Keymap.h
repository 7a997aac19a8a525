#pragma once

// The stand-in's one keymap (devices/keymap.h), for MapRawKey and for
// whatever turns text or host keys into raw keys (the test driver, a
// desktop window).

#include <string>

#include <exec/types.h>

namespace standin::keymap {

// The bytes a key-down event gives; empty for none and for a key release.
std::string mapKey(UWORD code, UWORD qualifier);

// The key and qualifiers whose mapping gives the Latin-1 byte; false when
// no key does. Control bytes with a key of their own (Backspace, Tab,
// Return, Esc, Del) come from that key, the others from Control and a
// letter.
bool keyForByte(unsigned char byte, UWORD &code, UWORD &qualifier);

}  // namespace standin::keymap
