#include "render/EditState.h"

#include <map>

#include "mui/Toolkit.h"

namespace sim::detail {

namespace {

struct Kept {
    std::string contents;
    EditCursor cursor;
};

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
    cursor.cursor = std::min(cursor.cursor, contents.size());
    cursor.anchor = std::min(cursor.anchor, contents.size());
    store()[obj] = Kept {contents, cursor};
    invalidate(obj, Change::Attribute, kWholeObject);
}

void forgetEditCursor(Object *obj)
{
    store().erase(obj);
}

}  // namespace sim::detail
