// The inspector's list rows, read through the list's display method.

#include <algorithm>

#include <standin/inspector.h>

#include "mui/classes/Lists.h"

namespace sim {

using namespace detail;

namespace {

// The format decides which columns appear and in what order: if it names column 1 and then 0, the
// result is raw[1] and then raw[0], each behind its own preparse. A null entry stands for the
// title row.
std::vector<std::string> shown(Object *list, APTR entry)
{
    const std::vector<std::string> raw = displayColumns(list, entry);
    std::vector<std::string> out;
    const auto *format = reinterpret_cast<const char *>(readAttr(list, MUIA_List_Format));
    for (const ListColumn &column : parseListFormat(format)) {
        out.push_back(column.preparse + raw[column.col]);
    }
    return out;
}

}  // namespace

std::vector<std::vector<std::string>> Inspector::rows(Object *list) const
{
    std::vector<std::vector<std::string>> out;
    ListData *d = listData(list);
    if (!d) {
        return out;
    }
    // A copy: the display code is program code.
    const std::vector<APTR> entries = d->entries;
    for (APTR entry : entries) {
        out.push_back(shown(list, entry));
    }
    return out;
}

// An index outside the entries, or an object without list data, gives an empty row.
std::vector<std::string> Inspector::row(Object *list, LONG index) const
{
    ListData *d = listData(list);
    if (!d || index < 0 || index >= static_cast<LONG>(d->entries.size())) {
        return {};
    }
    return shown(list, d->entries[index]);
}

// Unlike row, gives the display method's columns in their own order, without the format's
// selection or preparse.
std::vector<std::string> Inspector::columns(Object *list, LONG index) const
{
    ListData *d = listData(list);
    if (!d || index < 0 || index >= static_cast<LONG>(d->entries.size())) {
        return {};
    }
    return displayColumns(list, d->entries[index]);
}

std::vector<std::string> Inspector::titleRow(Object *list) const
{
    return listData(list) ? shown(list, nullptr) : std::vector<std::string>{};
}

// Gives the indices of marked entries in rising order: flags 0, 1, 1 give 1 and 2.
std::vector<LONG> Inspector::marks(Object *list) const
{
    std::vector<LONG> out;
    if (ListData *d = listData(list)) {
        for (LONG i = 0; i < static_cast<LONG>(d->marks.size()); ++i) {
            if (d->marks[i]) {
                out.push_back(i);
            }
        }
    }
    return out;
}

}  // namespace sim
