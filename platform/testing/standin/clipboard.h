#ifndef STANDIN_CLIPBOARD_H
#define STANDIN_CLIPBOARD_H

// Test API of the stand-in's clipboard.device: what each unit holds, and
// failures of its commands. For tests only, never for the program.
//
//   auto bytes = standin::clipboard::clip();        // unit 0's current clip
//   auto text = standin::clipboard::clipText();     // its FTXT text, if it is one
//   standin::clipboard::failOpen();                 // OpenDevice fails until reset
//   standin::clipboard::failWrites();               // CMD_WRITE reports an error
//   standin::clipboard::reset();

#include <optional>
#include <string>
#include <vector>

#include <exec/types.h>

namespace standin::clipboard {

// The bytes of the unit's current clip (the last one ended with CMD_UPDATE);
// empty when the unit holds none.
std::vector<UBYTE> clip(ULONG unit = 0);
// The text of the current clip when it is an IFF FORM FTXT: its CHRS chunks
// joined; nothing when there is no clip or it is not such a form.
std::optional<std::string> clipText(ULONG unit = 0);
// How many clips the unit has taken (CMD_UPDATEs that succeeded).
ULONG clipCount(ULONG unit = 0);
// Puts a clip on the unit as if a program had written it.
void setClip(std::vector<UBYTE> bytes, ULONG unit = 0);

void failOpen(bool fail = true);
// CMD_WRITE stores nothing and sets io_Error; CMD_UPDATE likewise.
void failWrites(bool fail = true);
void failUpdates(bool fail = true);

// Empties every unit and clears the failures above.
void reset();

}  // namespace standin::clipboard

#endif
