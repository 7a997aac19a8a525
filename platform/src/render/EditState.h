#pragma once

// The cursor and selection of strings and text editors that a person edits
// on the desktop. Headless runs never set one: a field then shows its cursor
// after the last character, as before. A state belongs to the text it was
// set for; once the contents change in any other way (the program, the
// driver), the cursor is at the end again.

#include <cstddef>
#include <string>

#include <intuition/classusr.h>

namespace sim::detail {

struct EditCursor {
    std::size_t cursor = 0;  // byte offsets into the UTF-8 contents
    std::size_t anchor = 0;  // the selection's other end (== cursor: none)
    bool hasSelection() const { return cursor != anchor; }
    std::size_t from() const { return cursor < anchor ? cursor : anchor; }
    std::size_t to() const { return cursor < anchor ? anchor : cursor; }
};

// The object's cursor for its current contents.
EditCursor editCursor(Object *obj, const std::string &contents);
void setEditCursor(Object *obj, const std::string &contents, EditCursor cursor);
void forgetEditCursor(Object *obj);

// The character column that Up and Down aim at in a multi-line field, kept
// across shorter rows; -1 when none. A cursor set otherwise (a sideways
// move, typing, a click) drops it.
long editGoalColumn(Object *obj, const std::string &contents);
void setEditGoalColumn(Object *obj, const std::string &contents, long column);

// The first row a multi-line string shows, for the contents it was set
// for: new contents from elsewhere show from their first row again.
long textTopRow(Object *string, const std::string &contents);
void setTextTopRow(Object *string, const std::string &contents, long row);

// The first line a text editor shows (0 until scrolled).
long editorTopLine(Object *editor);
// Scrolls the editor's view by lines, within its text; false when nothing
// moved.
bool scrollEditor(Object *editor, long lines);
void setEditorTopLine(Object *editor, long line);
// Scrolls the editor so that its cursor's line is in view.
void keepEditorCursorInView(Object *editor);

// The byte offset in a string gadget's contents nearest to the window's
// point (as drawn, with its scrolling; y picks the row of a multi-line one).
std::size_t stringIndexAt(Object *string, long x, long y);
// The same for a text editor's point.
std::size_t editorIndexAt(Object *editor, long x, long y);

}  // namespace sim::detail
