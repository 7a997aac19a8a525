#pragma once

// Lists and the remaining gadgets: their makers (registered by Registry.cpp)
// and the list model that the driver and the inspector reach.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <standin/driver.h>

#include "mui/Toolkit.h"
#include "mui/classes/ListHeights.h"
#include "mui/classes/ListWidths.h"

namespace sim::detail {

std::unique_ptr<BuiltinClass> makeListClass();
std::unique_ptr<BuiltinClass> makeFloattextClass();
std::unique_ptr<BuiltinClass> makeCycleClass();
std::unique_ptr<BuiltinClass> makeRadioClass();
std::unique_ptr<BuiltinClass> makeNumericClass();
std::unique_ptr<BuiltinClass> makeSliderClass();
std::unique_ptr<BuiltinClass> makePendisplayClass();
std::unique_ptr<BuiltinClass> makePoppenClass();
std::unique_ptr<BuiltinClass> makeDtpicClass();
std::unique_ptr<BuiltinClass> makeTitleClass();
std::unique_ptr<BuiltinClass> makeTextEditorClass();

// One column of a list format.
struct ListColumn {
    int col = 0;          // the display array index shown
    std::string preparse; // shown before the column text
    bool bar = false;
    LONG minWidth = 0;  // a percentage of the list's width; -1: the widest entry
    LONG maxWidth = 0;  // a percentage of the list's width; -1 or 0: no limit
};

// "COL=n PREPARSE text BAR MINWIDTH=n MAXWIDTH=n" per column, columns
// separated by ","; an empty or absent format gives one column.
// The number of texts in a NULL-ended array (a cycle's or radio's entries);
// 0 for no array.
LONG countEntries(IPTR array);

std::vector<ListColumn> parseListFormat(const char *format);

// List.mui's instance data.
struct ListData {
    std::vector<APTR> entries;
    std::vector<bool> marks;  // parallel to entries
    APTR pool = nullptr;
    LONG visibleRows = 10;
    bool laidOut = false;  // the visible row count has followed a height
    LONG jumpedTo = -1;    // the entry jumped to before that
    LONG lastJump = -1;    // the entry last brought into view
    bool entryMoves = false;  // the active index follows its entry, no set
    LONG markAnchor = -1;  // where a person's range of marks starts (Shift), following its entry
    LONG anchorActive = -1;  // the active entry that marking left: another one since starts the range anew
    ListWidths widths;  // the cells' widths as the painter measured them
    ListHeights heights;  // the rows' heights where they follow their texts
    LONG leftPixel = 0;  // how far the rows are scrolled sideways
    LONG rowsWidth = 0;  // the rows' width as last drawn (wider than the list where they scroll sideways)
};

// NULL for objects that are no lists.
ListData *listData(Object *obj);

// A list whose rows scroll sideways (MUIA_List_HScrollerVisibility other
// than 0): the strip below its rows holds their horizontal scroll bar.
bool scrollsSideways(Object *list);

// Whether the list draws its own vertical scroll bar at the right (its
// MUIA_List_ScrollerPos is not None: without one its owner scrolls it).
bool hasListScroller(Object *list);

// The display texts of an entry (NULL: the title row): 16 columns in array
// order, each pre-set to "" before the display method runs and copied after.
std::vector<std::string> displayColumns(Object *list, APTR entry);

// The rows in the pixel model: each kLineHeight (MUIV_List_LineHeight)
// high, or with MUIA_List_AutoLineHeight as many lines high as its text
// has (the entries' display measured first where it changed). A row's top
// is counted from the first row's; the row at a pixel is Entries past the
// last row.
LONG listTotalPixel(Object *list);
LONG listRowTop(Object *list, LONG row);
LONG listRowHeight(Object *list, LONG row);
LONG listRowAtPixel(Object *list, LONG pixel);

// The index a set of MUIA_List_Active to the value would give (the special
// values resolved, -1 for none), without setting it.
LONG resolveListActive(Object *list, LONG value);

// Moves TopPixel (clamped, with notification).
void setTopPixel(Object *list, LONG pixel);
LONG maxTopPixel(Object *list);
// A new visible row count (at least 1): TopPixel is clamped again, then
// MUIA_List_Visible notifies when the count changed.
void setVisibleRows(Object *list, LONG rows);
// Replaces the marks (indexes assumed in range).
void setMarks(Object *list, const std::vector<LONG> &indexes);
// Moves the entry pointer from one index to another; marks move with it.
void moveEntry(Object *list, LONG from, LONG to);

// A text's width in pixels, as a gadget's font draws it.
using TextMeasure = std::function<int(const std::string &)>;

// A Floattext's width for its words: the text is wrapped to it anew when it
// changes (and whenever the text is set).
void wrapFloattext(Object *obj, LONG width, TextMeasure measure);

// The driver's typing into a text editor: one contents set per character
// (append) or one set in all.
Result editText(Object *editor, const std::string &text, bool append);

}  // namespace sim::detail
