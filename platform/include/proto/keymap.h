#ifndef PROTO_KEYMAP_H
#define PROTO_KEYMAP_H

// keymap.library (devices/keymap.h describes the keymap). Open it with
// OpenLibrary("keymap.library", 0) into KeymapBase.

#include <devices/inputevent.h>
#include <devices/keymap.h>
#include <exec/libraries.h>

extern struct Library *KeymapBase;

// Maps one IECLASS_RAWKEY event (its code and qualifier) into the buffer:
// the number of bytes it gives (0 for none, and for any other event), or -1
// when they do not fit in length bytes. keyMap NULL is the default keymap.
WORD MapRawKey(const struct InputEvent *event, STRPTR buffer, LONG length, const struct KeyMap *keyMap);

#endif
