#ifndef QUILLMERE_SHELL_LINEEDIT_HPP
#define QUILLMERE_SHELL_LINEEDIT_HPP

// The line editor of a shell page in cooked mode: routines that change the
// page's input line (ShellPageData) and then write to the terminal exactly
// the characters and escape sequences that repaint the changed part, placing
// the text cursor absolutely. The gadget's geometry is read afresh on every
// call; every write goes through the page's write method, which the page
// forwards to its gadget. Counts are bytes; one byte is one cell.
//
// *left* is the number of typed-line characters left of the cursor,
// typedLength - (lineEnd - cursor); *rest* the bytes from the cursor to
// lineEnd.

#include <exec/types.h>
#include <intuition/classusr.h>

struct ShellPageData;

// An insertion that would take lineEnd past this is refused whole.
constexpr ULONG LINEEDIT_INSERT_LIMIT = 4093;
// A replacement of the typed line is cut so that lineEnd stays within this.
constexpr ULONG LINEEDIT_REPLACE_LIMIT = 4094;

void LineEdit_Insert(Object* page, CONST_STRPTR text, ULONG n);
// Deletes up to n typed characters left of the cursor.
void LineEdit_Backspace(Object* page, ULONG n);
// Deletes up to n characters at the cursor.
void LineEdit_DeleteForward(Object* page, ULONG n);
// Replaces the typed line; the cursor goes to its end.
void LineEdit_SetInput(Object* page, CONST_STRPTR text);
// Repaints the typed line plainly; the cursor stays.
void LineEdit_Redraw(Object* page);
void LineEdit_CursorLeft(Object* page, ULONG n);
void LineEdit_CursorRight(Object* page, ULONG n);
// Characters from the cursor back to the start of its word, and forward
// past the next word boundary; never beyond the typed line.
ULONG LineEdit_WordLeftLength(Object* page);
ULONG LineEdit_WordRightLength(Object* page);
// Double quotes in the typed line.
ULONG LineEdit_CountQuotes(Object* page);
// Holds the console's output back while a line is being edited (or a
// completion cycle runs); releasing it flushes what was held.
void LineEdit_UpdatePendingState(Object* page);
// Answers every queued wait for a character: a character is ready.
void LineEdit_AnswerWaitChar(Object* page);
void LineEdit_PlaceCursor(Object* page, LONG column, LONG row);
void LineEdit_WriteBlanks(Object* page, ULONG n);
// Rewrites the word left of the cursor in the other path style: direction 0
// from Unix style to the platform's, otherwise the other way.
void LineEdit_ConvertWordPath(Object* page, ULONG direction);

// The derived quantities, 0 when the cursor is not inside the typed line.
ULONG LineEdit_Left(const struct ShellPageData* data);
ULONG LineEdit_Rest(const struct ShellPageData* data);

#endif
