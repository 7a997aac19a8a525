#ifndef QUILLMERE_SHELL_LINEEDITTERMINAL_HPP
#define QUILLMERE_SHELL_LINEEDITTERMINAL_HPP

// What the line editor's routines share: writing through the page and the
// gadget's geometry.

#include <exec/types.h>
#include <intuition/classusr.h>

struct ShellPageData;

struct TerminalGeometry {
    LONG columns;  // w, at least 1
    LONG row;      // r, from 1
    LONG column;   // c, from 1
};

// Writes through the page's write method (forwarded to the gadget).
void LineEdit_Write(Object* page, const void* text, ULONG length);
struct TerminalGeometry LineEdit_Geometry(const struct ShellPageData* data);
LONG LineEdit_CursorColumn(const struct ShellPageData* data);
// Places the cursor at the cell p counts in reading order (row r, column c
// is p = r * w + c - 1). A cell above the first row lands on row 1, in the
// column the non-negative remainder gives.
void LineEdit_PlaceAt(Object* page, long long p, LONG columns);

#endif
