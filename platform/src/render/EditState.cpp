/*
 * Keeps edit and scroll positions in maps keyed by object pointer. Cursor, goal column and a
 * string's top row are stored with a copy of their text, and a lookup with different text gives
 * the default instead. An editor's top line has no such check. Setting a cursor or a top line asks
 * for a redraw; setting the goal column does not.
 */
#include "render/EditState.h"

#include <map>

#include "mui/Toolkit.h"

namespace sim::detail {

namespace {

struct Kept {
    std::string contents;
    EditCursor cursor;
    long goalColumn = -1;
};

std::map<Object *, long> &topLines()
{
    // Allocated once and not destroyed, so the map stays usable while other statics are torn down
    // at exit.
    static auto *t = new std::map<Object *, long>;
    return *t;
}

struct KeptRow {
    std::string contents;
    long row = 0;
};

std::map<Object *, KeptRow> &topRows()
{
    static auto *t = new std::map<Object *, KeptRow>;
    return *t;
}

std::map<Object *, Kept> &store()
{
    static auto *s = new std::map<Object *, Kept>;
    return *s;
}

}  // namespace

EditCursor editCursor(Object *obj, const std::string &contents)
{
    const auto it = store().find(obj);
    if (it == store().end() || it->second.contents != contents) {
        return EditCursor {contents.size(), contents.size()};
    }
    return it->second.cursor;
}

void setEditCursor(Object *obj, const std::string &contents, EditCursor cursor)
{
    // Offsets past the end stop at the byte length: 5 in a 3-byte text becomes 3.
    cursor.cursor = std::min(cursor.cursor, contents.size());
    cursor.anchor = std::min(cursor.anchor, contents.size());
    // A fresh Kept puts goalColumn back to -1, so a goal column must be set after the cursor.
    store()[obj] = Kept {contents, cursor};
    invalidate(obj, Change::Attribute, kWholeObject);
}

long editorTopLine(Object *editor)
{
    const auto it = topLines().find(editor);
    return it == topLines().end() ? 0 : it->second;
}

void setEditorTopLine(Object *editor, long line)
{
    topLines()[editor] = line;
    invalidate(editor, Change::Attribute, kWholeObject);
}

long textTopRow(Object *string, const std::string &contents)
{
    const auto it = topRows().find(string);
    return it == topRows().end() || it->second.contents != contents ? 0 : it->second.row;
}

void setTextTopRow(Object *string, const std::string &contents, long row)
{
    KeptRow &kept = topRows()[string];
    if (kept.contents == contents && kept.row == row) {
        return;
    }
    kept = KeptRow {contents, row};
    invalidate(string, Change::Attribute, kWholeObject);
}

long editGoalColumn(Object *obj, const std::string &contents)
{
    const auto it = store().find(obj);
    return it == store().end() || it->second.contents != contents ? -1 : it->second.goalColumn;
}

void setEditGoalColumn(Object *obj, const std::string &contents, long column)
{
    const auto it = store().find(obj);
    // Without a cursor stored for this same text, the column is dropped.
    if (it != store().end() && it->second.contents == contents) {
        it->second.goalColumn = column;
    }
}

void forgetEditCursor(Object *obj)
{
    store().erase(obj);
    topRows().erase(obj);
}

}  // namespace sim::detail
