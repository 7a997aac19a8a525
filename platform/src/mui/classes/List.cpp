// List.mui: entries made and freed through methods sent to the list object
// itself (so subclasses intercept them), the active entry, marks, the pixel
// model and the display of rows.

#include <algorithm>
#include <cstring>
#include <utility>

#include <exec/memory.h>
#include <proto/exec.h>
#include <proto/utility.h>

#include "exec/Resident.h"
#include "mui/classes/Lists.h"

namespace sim::detail {

namespace {

constexpr LONG kLineHeight = MUIV_List_LineHeight;
constexpr int kDisplayColumns = 16;

struct IClass *listClass()
{
    static struct IClass *cl = findClass(MUIC_List);
    return cl;
}

bool isStringHook(IPTR hook)
{
    return low32(hook) == -1;
}

LONG activeOf(Object *obj)
{
    return low32(readAttr(obj, MUIA_List_Active));
}

// A visible change of the rows; Quiet holds it back.
void redraw(Object *obj, ULONG row = kWholeObject)
{
    if (readAttr(obj, MUIA_List_Quiet) != 1) {
        invalidate(obj, Change::ListRedrawn, row);
    }
}

// The row a Redraw names: an index, the active entry, or a given entry;
// kWholeObject for all.
ULONG redrawnRow(Object *obj, const IPTR *w)
{
    const ListData &d = *listData(obj);
    LONG pos = low32(w[1]);
    if (pos == MUIV_List_Redraw_Active) {
        pos = activeOf(obj);
    } else if (pos == MUIV_List_Redraw_Entry) {
        const auto it = std::find(d.entries.begin(), d.entries.end(), reinterpret_cast<APTR>(w[2]));
        pos = it == d.entries.end() ? -1 : static_cast<LONG>(it - d.entries.begin());
    } else if (pos < 0 || pos >= static_cast<LONG>(d.entries.size())) {
        pos = -1;
    }
    return pos < 0 ? kWholeObject : static_cast<ULONG>(pos);
}

// -1 or NULL: texts without regard to case, then byte order.
LONG compareEntries(Object *obj, APTR newEntry, APTR oldEntry)
{
    const IPTR hook = readAttr(obj, MUIA_List_CompareHook);
    if (hook && !isStringHook(hook)) {
        return low32(CallHookPkt(reinterpret_cast<struct Hook *>(hook), newEntry, oldEntry));
    }
    const char *a = newEntry ? static_cast<const char *>(newEntry) : "";
    const char *b = oldEntry ? static_cast<const char *>(oldEntry) : "";
    const LONG folded = Stricmp(a, b);
    return folded != 0 ? folded : std::strcmp(a, b);
}

// The index an entry goes to: an index (clamped to the end), 0 top,
// -2 sorted (after the last entry that compares less or equal), -3 and any
// other value the bottom.
LONG insertIndex(Object *obj, const ListData &d, APTR made, LONG pos)
{
    const LONG n = static_cast<LONG>(d.entries.size());
    if (pos >= 0) {
        return std::min(pos, n);
    }
    if (pos == MUIV_List_Insert_Sorted) {
        LONG after = -1;
        for (LONG i = 0; i < n; ++i) {
            if (compareEntries(obj, made, d.entries[i]) >= 0) {
                after = i;
            }
        }
        return after + 1;
    }
    return n;
}

// Inserts one entry into the list whose data d is; the active entry, given
// and kept in `active`, moves down when the entry goes at or above it. The
// caller sets it afterwards, once for a whole batch. The data stays where it
// is while the object lives, whatever the construct method runs.
LONG insertOne(Object *obj, ListData &d, APTR entry, LONG pos, LONG &active)
{
    auto *made = reinterpret_cast<APTR>(DoMethod(obj, MUIM_List_Construct, entry, d.pool));
    if (!made) {
        return -1;
    }
    const LONG index = insertIndex(obj, d, made, pos);
    if (static_cast<size_t>(index) == d.entries.size()) {
        d.entries.push_back(made);
        d.marks.push_back(false);
    } else {
        d.entries.insert(d.entries.begin() + index, made);
        d.marks.insert(d.marks.begin() + index, false);
    }
    d.widths.inserted(static_cast<size_t>(index));
    d.heights.inserted(static_cast<size_t>(index));
    if (active >= 0 && index <= active) {
        ++active;
    }
    for (LONG *row : {&d.markAnchor, &d.anchorActive}) {
        if (*row >= 0 && index <= *row) {
            ++*row;
        }
    }
    return index;
}

// The active index follows its entry (or goes off): it notifies, but the
// list does not scroll, as it would for a set.
void moveActive(Object *obj, LONG index)
{
    ListData &d = *listData(obj);
    d.entryMoves = true;
    setAsUser(obj, MUIA_List_Active, signWord(index));
    listData(obj)->entryMoves = false;
}

// Sets the active entry moved by insertions, if it moved.
void keepActive(Object *obj, LONG before, LONG after)
{
    if (after != before) {
        moveActive(obj, after);
    }
}

void destructEntry(Object *obj, APTR entry, APTR pool)
{
    DoMethod(obj, MUIM_List_Destruct, entry, pool);
}

void destructEntry(Object *obj, APTR entry)
{
    destructEntry(obj, entry, listData(obj)->pool);
}

void clampTopPixel(Object *obj)
{
    const LONG top = low32(readAttr(obj, MUIA_List_TopPixel));
    const LONG clamped = std::clamp(top, LONG{0}, maxTopPixel(obj));
    if (clamped != top) {
        setAsUser(obj, MUIA_List_TopPixel, signWord(clamped));
    }
}

// Moves TopPixel until the entry is in view. Before the list's first
// layout the visible row count is only a default: the entry is shown again
// once the list knows its height.
void jump(Object *obj, LONG pos)
{
    ListData &d = *listData(obj);
    const LONG n = static_cast<LONG>(d.entries.size());
    if (pos == MUIV_List_Jump_Bottom) {
        pos = n - 1;
    }
    if (pos < 0 || pos >= n) {
        return;
    }
    if (!d.laidOut) {
        d.jumpedTo = pos;
    }
    d.lastJump = pos;
    const LONG top = low32(readAttr(obj, MUIA_List_TopPixel));
    const LONG visible = d.visibleRows * kLineHeight;
    const LONG rowTop = listRowTop(obj, pos);
    const LONG rowBottom = rowTop + listRowHeight(obj, pos);
    if (rowTop < top) {
        setTopPixel(obj, rowTop);
    } else if (rowBottom > top + visible) {
        // A row taller than the view shows its beginning.
        setTopPixel(obj, std::min(rowTop, rowBottom - visible));
    }
}

// The rows' heights follow the attribute: kept only while it is TRUE.
ListHeights &heightsOf(Object *obj)
{
    ListData &d = *listData(obj);
    const bool wanted = readAttr(obj, MUIA_List_AutoLineHeight) == 1;
    if (wanted && !d.heights.inUse()) {
        d.heights.start(d.entries.size());
    } else if (!wanted && d.heights.inUse()) {
        d.heights.stop();
    }
    return d.heights;
}

// A row is as tall as its most lines (a line feed in a column's text
// starts another line), each line kLineHeight.
LONG measuredHeight(Object *obj, APTR entry, const std::vector<ListColumn> &columns)
{
    std::vector<std::string> shown;
    try {
        shown = displayColumns(obj, entry);
    } catch (...) {
        return kLineHeight;  // recorded by the stand-in; the row keeps one line
    }
    LONG lines = 1;
    for (const ListColumn &c : columns) {
        const std::string &text = shown[static_cast<size_t>(c.col)];
        const auto feeds = std::count(c.preparse.begin(), c.preparse.end(), '\n') +
                           std::count(text.begin(), text.end(), '\n');
        lines = std::max(lines, static_cast<LONG>(1 + feeds));
    }
    return lines * kLineHeight;
}

// Measures the entries inserted or redrawn since the last time. The display
// is the program's: the entries are copied, and the walk ends if the list
// changed under it.
const ListHeights *measuredHeights(Object *obj)
{
    ListHeights &h = heightsOf(obj);
    if (!h.inUse() || !h.pending()) {
        return h.inUse() ? &h : nullptr;
    }
    const auto columns = parseListFormat(reinterpret_cast<const char *>(readAttr(obj, MUIA_List_Format)));
    const std::vector<APTR> entries(listData(obj)->entries);
    for (size_t i = 0; i < entries.size(); ++i) {
        if (h.entries() != entries.size()) {
            return &h;
        }
        if (!h.isMeasured(i)) {
            const LONG pixels = measuredHeight(obj, entries[i], columns);
            if (listData(obj)->heights.entries() == entries.size()) {
                h.set(i, pixels);
            }
        }
    }
    h.measured();
    return &h;
}

// The entry a page away (a view's height of pixels, rows of their own
// heights), at least one entry on, within the entries.
LONG pageFrom(Object *obj, LONG from, LONG direction)
{
    const ListData &d = *listData(obj);
    const LONG n = static_cast<LONG>(d.entries.size());
    const LONG page = d.visibleRows * kLineHeight;
    const LONG rowTop = listRowTop(obj, from);
    const LONG to = direction > 0 ? std::min(listRowAtPixel(obj, rowTop + page), n - 1)
                                  : listRowAtPixel(obj, std::max(LONG{0}, rowTop - page));
    if (to == from) {
        return std::clamp(from + direction, LONG{0}, n - 1);
    }
    return to;
}


LONG resolveActive(Object *obj, LONG v)
{
    const ListData &d = *listData(obj);
    const LONG n = static_cast<LONG>(d.entries.size());
    if (n == 0) {
        return MUIV_List_Active_Off;
    }
    const LONG current = activeOf(obj);
    const LONG from = std::max(current, LONG{0});
    switch (v) {
    case MUIV_List_Active_Off:
        return v;
    case MUIV_List_Active_Top:
        return 0;
    case MUIV_List_Active_Bottom:
        return n - 1;
    case MUIV_List_Active_Up:
        return current < 0 ? 0 : std::max(current - 1, LONG{0});
    case MUIV_List_Active_Down:
        return current < 0 ? 0 : std::min(current + 1, n - 1);
    case MUIV_List_Active_PageUp:
        return pageFrom(obj, from, -1);
    case MUIV_List_Active_PageDown:
        return pageFrom(obj, from, 1);
    default:
        return v >= 0 && v < n ? v : MUIV_List_Active_Off;
    }
}

class ListClass : public DataClass<ListData> {
public:
    ListClass()
        : DataClass(MUIC_List, MUIC_Area,
                    {
                        {MUIA_List_ConstructHook, Kind::Word, IG},
                        {MUIA_List_DestructHook, Kind::Word, IG},
                        {MUIA_List_CompareHook, Kind::Word, IG},
                        {MUIA_List_DisplayHook, Kind::Word, IG},
                        {MUIA_List_Format, Kind::TextKept, ISG},
                        {MUIA_List_MultiSelect, Kind::Int, IG},
                        {MUIA_List_DragType, Kind::Int, IG},
                        {MUIA_List_DragSortable, Kind::Bool, IG},
                        {MUIA_List_Active, Kind::Int, ISG, signWord(MUIV_List_Active_Off)},
                        {MUIA_List_Entries, Kind::Int, G},
                        {MUIA_List_Quiet, Kind::Bool, SG},
                        {MUIA_List_DoubleClick, Kind::Bool, G, 0, true},
                        {MUIA_List_TopPixel, Kind::Int, SG},
                        {MUIA_List_TotalPixel, Kind::Int, G},
                        {MUIA_List_VisiblePixel, Kind::Int, G},
                        {MUIA_List_Visible, Kind::Int, G},
                        {MUIA_List_AutoLineHeight, Kind::Bool, ISG},
                        {MUIA_List_ScrollerPos, Kind::Int, ISG},
                        {MUIA_List_HScrollerVisibility, Kind::Int, ISG},
                        {MUIA_List_SortColumn, Kind::Int, ISG},
                    })
    {
    }

    bool create(struct IClass *, Object *obj, struct TagItem *) override
    {
        ListData &d = data(obj);
        d.pool = CreatePool(MEMF_ANY, 4096, 4096);
        return d.pool != nullptr;
    }

    void dispose(struct IClass *, Object *obj) override
    {
        ListData &d = data(obj);
        // Each entry is destructed through the object, first to last.
        for (APTR entry : std::vector<APTR>(d.entries)) {
            destructEntry(obj, entry);
        }
        d.entries.clear();
        d.marks.clear();
        DeletePool(d.pool);
        d.pool = nullptr;
    }

    bool normalize(Object *obj, ULONG attr, IPTR &value, bool) override
    {
        if (attr == MUIA_List_Active) {
            value = signWord(resolveActive(obj, low32(value)));
        } else if (attr == MUIA_List_TopPixel) {
            value = signWord(std::clamp(low32(value), LONG{0}, maxTopPixel(obj)));
        }
        return true;
    }

    void changed(Object *obj, ULONG attr, IPTR, IPTR newValue) override
    {
        if (attr == MUIA_List_Quiet && newValue == 0) {
            invalidate(obj, Change::ListRedrawn);
        }
        // Other columns may show other lines.
        if (attr == MUIA_List_Format) {
            data(obj).heights.changedAll();
        }
        if (attr == MUIA_List_AutoLineHeight) {
            heightsOf(obj);
            clampTopPixel(obj);
            redraw(obj);
        }
        // A new active entry is brought into view, so that whoever follows
        // TopPixel (paging) sees it move.
        if (attr == MUIA_List_Active && low32(newValue) >= 0 && !data(obj).entryMoves) {
            jump(obj, low32(newValue));
        }
    }

    bool get(Object *obj, ULONG attr, IPTR &out) override
    {
        const ListData &d = data(obj);
        const LONG n = static_cast<LONG>(d.entries.size());
        switch (attr) {
        case MUIA_List_Entries:
            out = signWord(n);
            return true;
        case MUIA_List_TotalPixel:
            out = signWord(listTotalPixel(obj));
            return true;
        case MUIA_List_VisiblePixel:
            out = signWord(d.visibleRows * kLineHeight);
            return true;
        case MUIA_List_Visible:
            out = signWord(d.visibleRows);
            return true;
        default:
            return false;
        }
    }

    bool method(struct IClass *, Object *obj, Msg msg, IPTR &result) override
    {
        ListData &d = data(obj);
        const IPTR *w = reinterpret_cast<const IPTR *>(msg);
        switch (msg->MethodID) {
        case MUIM_List_Construct:
            result = construct(obj, reinterpret_cast<APTR>(w[1]), reinterpret_cast<APTR>(w[2]));
            return true;
        case MUIM_List_Destruct:
            destruct(obj, reinterpret_cast<APTR>(w[1]), reinterpret_cast<APTR>(w[2]));
            result = 0;
            return true;
        case MUIM_List_Display: {
            auto **array = reinterpret_cast<STRPTR *>(w[2]);
            // A display hook fills the columns itself: CallHookPkt(hook,
            // array, entry), the entry NULL for the title row.
            if (const IPTR hook = readAttr(obj, MUIA_List_DisplayHook); hook && array) {
                CallHookPkt(reinterpret_cast<struct Hook *>(hook), array, reinterpret_cast<APTR>(w[1]));
            } else if (array && w[1]) {
                array[0] = static_cast<STRPTR>(reinterpret_cast<APTR>(w[1]));
            }
            result = 0;
            return true;
        }
        case MUIM_List_InsertSingle: {
            const LONG before = activeOf(obj);
            LONG active = before;
            const LONG index = insertOne(obj, *listData(obj), reinterpret_cast<APTR>(w[1]), low32(w[2]), active);
            keepActive(obj, before, active);
            if (index >= 0) {
                redraw(obj);
            }
            result = signWord(index);
            return true;
        }
        case MUIM_List_Insert:
            result = signWord(insertMany(obj, reinterpret_cast<APTR *>(w[1]), low32(w[2]), low32(w[3])));
            return true;
        case MUIM_List_Remove:
            remove(obj, low32(w[1]));
            result = 0;
            return true;
        case MUIM_List_Clear:
            clear(obj);
            result = 0;
            return true;
        case MUIM_List_GetEntry: {
            const LONG pos = low32(w[1]);
            APTR entry = pos >= 0 && pos < static_cast<LONG>(d.entries.size()) ? d.entries[pos] : nullptr;
            if (auto **storage = reinterpret_cast<APTR *>(w[2])) {
                *storage = entry;
            }
            result = reinterpret_cast<IPTR>(entry);
            return true;
        }
        case MUIM_List_NextSelected:
            if (auto *pos = reinterpret_cast<LONG *>(w[1])) {
                *pos = nextSelected(obj, *pos);
            }
            result = 0;
            return true;
        case MUIM_List_Jump:
            jump(obj, low32(w[1]));
            result = 0;
            return true;
        case MUIM_List_Redraw: {
            // The entry may show another text now: it is measured again.
            const ULONG row = redrawnRow(obj, reinterpret_cast<const IPTR *>(msg));
            if (row != kWholeObject) {
                d.widths.changed(row);
                d.heights.changed(row);
            } else if (low32(w[1]) == MUIV_List_Redraw_All) {
                d.widths.changedAll();
                d.heights.changedAll();
            }
            redraw(obj, row);
            result = 0;
            return true;
        }
        default:
            return false;
        }
    }

private:
    static IPTR construct(Object *obj, APTR entry, APTR pool)
    {
        const IPTR hook = readAttr(obj, MUIA_List_ConstructHook);
        if (!hook) {
            return reinterpret_cast<IPTR>(entry);
        }
        if (!isStringHook(hook)) {
            return CallHookPkt(reinterpret_cast<struct Hook *>(hook), pool, entry);
        }
        if (!entry) {
            return 0;
        }
        const char *text = static_cast<const char *>(entry);
        const size_t size = std::strlen(text) + 1;
        auto *copy = static_cast<char *>(AllocPooled(pool, static_cast<ULONG>(size)));
        if (copy) {
            std::memcpy(copy, text, size);
        }
        return reinterpret_cast<IPTR>(copy);
    }

    static void destruct(Object *obj, APTR entry, APTR pool)
    {
        const IPTR hook = readAttr(obj, MUIA_List_DestructHook);
        if (!hook) {
            return;
        }
        if (!isStringHook(hook)) {
            CallHookPkt(reinterpret_cast<struct Hook *>(hook), pool, entry);
            return;
        }
        if (entry) {
            FreePooled(pool, entry, static_cast<ULONG>(std::strlen(static_cast<const char *>(entry)) + 1));
        }
    }

    // Keeps the array order: entries given for one index follow each other.
    static LONG insertMany(Object *obj, APTR *array, LONG count, LONG pos)
    {
        if (!array) {
            return -1;
        }
        // Room for all of them at once: a big list is not copied as it grows.
        LONG total = count;
        if (total < 0) {
            for (total = 0; array[total] != nullptr; ++total) {
            }
        }
        // Grown as a vector grows, so that many insertions in turn stay cheap.
        ListData &d = *listData(obj);
        const size_t wanted = d.entries.size() + static_cast<size_t>(total);
        if (wanted > d.entries.capacity()) {
            d.entries.reserve(std::max(wanted, 2 * d.entries.capacity()));
            d.marks.reserve(d.entries.capacity());
            // The room the entries take made resident in one call, not
            // faulted in a page at a time as they are written.
            standin::detail::makeResident(d.entries.data() + d.entries.size(), d.entries.data() + wanted);
        }
        d.widths.reserve(d.entries.capacity());
        LONG first = -1;
        LONG next = pos;
        const LONG before = activeOf(obj);
        LONG active = before;
        for (LONG i = 0; count < 0 ? array[i] != nullptr : i < count; ++i) {
            const LONG index = insertOne(obj, d, array[i], next, active);
            if (index < 0) {
                continue;
            }
            if (first < 0) {
                first = index;
            }
            if (pos >= 0) {
                next = index + 1;
            }
        }
        keepActive(obj, before, active);
        if (first >= 0) {
            redraw(obj);
        }
        return first;
    }

    static void remove(Object *obj, LONG pos)
    {
        ListData &d = *listData(obj);
        if (pos < 0 || pos >= static_cast<LONG>(d.entries.size())) {
            return;
        }
        destructEntry(obj, d.entries[pos]);
        // The destructor may have run program code; look the list up again.
        ListData &after = *listData(obj);
        after.entries.erase(after.entries.begin() + pos);
        after.marks.erase(after.marks.begin() + pos);
        after.widths.removed(static_cast<size_t>(pos));
        after.heights.removed(static_cast<size_t>(pos));
        for (LONG *row : {&after.markAnchor, &after.anchorActive}) {
            if (*row >= pos) {
                *row = *row == pos ? -1 : *row - 1;
            }
        }
        const LONG active = activeOf(obj);
        if (active == pos) {
            moveActive(obj, MUIV_List_Active_Off);
        } else if (active > pos) {
            moveActive(obj, active - 1);
        }
        clampTopPixel(obj);
        redraw(obj);
    }

    static void clear(Object *obj)
    {
        ListData &d = *listData(obj);
        // Taken whole, not copied; the room goes back for the next fill.
        std::vector<APTR> entries;
        entries.swap(d.entries);
        d.marks.clear();
        d.widths.cleared();
        d.heights.cleared();
        d.markAnchor = -1;
        d.leftPixel = 0;
        d.lastJump = -1;
        // The pool stays the list's while it lives, whatever a destructor runs.
        APTR const pool = d.pool;
        for (APTR entry : entries) {
            destructEntry(obj, entry, pool);
        }
        if (d.entries.empty()) {
            entries.clear();
            d.entries.swap(entries);
        }
        setAsUser(obj, MUIA_List_Active, signWord(MUIV_List_Active_Off));
        setAsUser(obj, MUIA_List_TopPixel, 0);
        redraw(obj);
    }

    // Marked entries in ascending order; with no marks the active entry once.
    static LONG nextSelected(Object *obj, LONG pos)
    {
        const ListData &d = *listData(obj);
        const LONG n = static_cast<LONG>(d.entries.size());
        if (std::find(d.marks.begin(), d.marks.end(), true) != d.marks.end()) {
            for (LONG i = std::max(pos + 1, LONG{0}); i < n; ++i) {
                if (d.marks[i]) {
                    return i;
                }
            }
            return MUIV_List_NextSelected_End;
        }
        const LONG active = activeOf(obj);
        return pos == MUIV_List_NextSelected_Start && active >= 0 ? active : MUIV_List_NextSelected_End;
    }
};

}  // namespace

std::unique_ptr<BuiltinClass> makeListClass()
{
    return std::make_unique<ListClass>();
}

ListData *listData(Object *obj)
{
    if (!obj || isDisposed(obj) || !isA(obj, listClass())) {
        return nullptr;
    }
    return static_cast<ListData *>(INST_DATA(listClass(), obj));
}

bool hasListScroller(Object *list)
{
    return listData(list) && low32(readAttr(list, MUIA_List_ScrollerPos)) != MUIV_List_ScrollerPos_None;
}

bool scrollsSideways(Object *list)
{
    return listData(list) && readAttr(list, MUIA_List_HScrollerVisibility) != 0;
}

std::vector<ListColumn> parseListFormat(const char *format)
{
    std::vector<ListColumn> columns;
    const std::string text = format ? format : "";
    size_t start = 0;
    while (!text.empty() && start <= text.size()) {
        size_t end = text.find(',', start);
        if (end == std::string::npos) {
            end = text.size();
        }
        ListColumn column;
        column.col = static_cast<int>(columns.size());
        std::vector<std::string> words;
        size_t i = start;
        while (i < end) {
            while (i < end && text[i] == ' ') {
                ++i;
            }
            size_t j = i;
            while (j < end && text[j] != ' ') {
                ++j;
            }
            if (j > i) {
                words.push_back(text.substr(i, j - i));
            }
            i = j;
        }
        for (size_t k = 0; k < words.size(); ++k) {
            const std::string &word = words[k];
            if (word.rfind("COL=", 0) == 0) {
                column.col = std::clamp(std::atoi(word.c_str() + 4), 0, kDisplayColumns - 1);
            } else if (word == "PREPARSE" && k + 1 < words.size()) {
                column.preparse = words[++k];
            } else if (word == "BAR") {
                column.bar = true;
            } else if (word.rfind("MINWIDTH=", 0) == 0) {
                column.minWidth = std::clamp(std::atoi(word.c_str() + 9), -1, 100);
            } else if (word.rfind("MAXWIDTH=", 0) == 0) {
                column.maxWidth = std::clamp(std::atoi(word.c_str() + 9), -1, 100);
            }
        }
        columns.push_back(column);
        start = end + 1;
    }
    if (columns.empty()) {
        columns.push_back(ListColumn{});
    }
    return columns;
}

std::vector<std::string> displayColumns(Object *list, APTR entry)
{
    static char empty[] = "";
    STRPTR array[kDisplayColumns];
    for (STRPTR &slot : array) {
        slot = empty;
    }
    DoMethod(list, MUIM_List_Display, entry, array);
    // Copied at once: the program's display code reuses static buffers.
    std::vector<std::string> out;
    out.reserve(kDisplayColumns);
    for (STRPTR text : array) {
        out.emplace_back(text ? text : "");
    }
    return out;
}

LONG maxTopPixel(Object *list)
{
    const ListData *d = listData(list);
    if (!d) {
        return 0;
    }
    return std::max(LONG{0}, listTotalPixel(list) - d->visibleRows * kLineHeight);
}

LONG listTotalPixel(Object *list)
{
    const ListData *d = listData(list);
    if (!d) {
        return 0;
    }
    if (const ListHeights *h = measuredHeights(list)) {
        return h->total();
    }
    return static_cast<LONG>(listData(list)->entries.size()) * kLineHeight;
}

LONG listRowTop(Object *list, LONG row)
{
    if (!listData(list) || row <= 0) {
        return 0;
    }
    if (const ListHeights *h = measuredHeights(list)) {
        return h->top(static_cast<size_t>(row));
    }
    return std::min(row, static_cast<LONG>(listData(list)->entries.size())) * kLineHeight;
}

LONG listRowHeight(Object *list, LONG row)
{
    if (!listData(list)) {
        return kLineHeight;
    }
    if (const ListHeights *h = measuredHeights(list); h && row >= 0 && static_cast<size_t>(row) < h->entries()) {
        return h->height(static_cast<size_t>(row));
    }
    return kLineHeight;
}

LONG resolveListActive(Object *list, LONG value)
{
    return listData(list) ? resolveActive(list, value) : MUIV_List_Active_Off;
}

LONG listRowAtPixel(Object *list, LONG pixel)
{
    const ListData *d = listData(list);
    if (!d) {
        return 0;
    }
    if (const ListHeights *h = measuredHeights(list)) {
        return static_cast<LONG>(h->rowAt(pixel));
    }
    const LONG n = static_cast<LONG>(listData(list)->entries.size());
    return pixel < 0 ? 0 : std::min(n, pixel / kLineHeight);
}

void setTopPixel(Object *list, LONG pixel)
{
    setAsUser(list, MUIA_List_TopPixel, signWord(pixel));
}

void setVisibleRows(Object *list, LONG rows)
{
    ListData *d = listData(list);
    if (!d || rows < 1) {
        return;
    }
    const LONG jumpedTo = std::exchange(d->jumpedTo, -1);
    d->laidOut = true;
    if (d->visibleRows == rows) {
        return;
    }
    // A list showing its end (scrolled there, or last told to show its last
    // entry) goes on showing it at the new height.
    const LONG top = low32(readAttr(list, MUIA_List_TopPixel));
    const LONG last = static_cast<LONG>(d->entries.size()) - 1;
    const bool atEnd = last >= 0 && top == maxTopPixel(list) && (top > 0 || d->lastJump == last);
    d->visibleRows = rows;
    setTopPixel(list, atEnd ? maxTopPixel(list) : top);
    if (jumpedTo >= 0) {
        jump(list, jumpedTo);
    }
    // The stored value is only the last notified one; the count itself is
    // answered from the list's data.
    setAsUser(list, MUIA_List_Visible, signWord(rows));
}

void setMarks(Object *list, const std::vector<LONG> &indexes)
{
    ListData *d = listData(list);
    if (!d) {
        return;
    }
    std::fill(d->marks.begin(), d->marks.end(), false);
    for (LONG i : indexes) {
        if (i >= 0 && i < static_cast<LONG>(d->marks.size())) {
            d->marks[i] = true;
        }
    }
    redraw(list);
}

void moveEntry(Object *list, LONG from, LONG to)
{
    ListData *d = listData(list);
    const LONG n = d ? static_cast<LONG>(d->entries.size()) : 0;
    if (from < 0 || from >= n || to < 0 || to >= n) {
        return;
    }
    APTR entry = d->entries[from];
    const bool mark = d->marks[from];
    d->entries.erase(d->entries.begin() + from);
    d->marks.erase(d->marks.begin() + from);
    d->entries.insert(d->entries.begin() + to, entry);
    d->marks.insert(d->marks.begin() + to, mark);
    d->widths.moved(static_cast<size_t>(from), static_cast<size_t>(to));
    d->heights.moved(static_cast<size_t>(from), static_cast<size_t>(to));
    if (d->markAnchor == from) {
        d->markAnchor = to;
    } else if (from < d->markAnchor && to >= d->markAnchor) {
        --d->markAnchor;
    } else if (from > d->markAnchor && to <= d->markAnchor && d->markAnchor >= 0) {
        ++d->markAnchor;
    }
    redraw(list);
}

}  // namespace sim::detail
