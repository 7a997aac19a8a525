// The page's editing actions: history browsing and search, deletion and
// cursor movement by characters, words and to the line's ends.

#include <clib/alib_protos.h>

#include "History.hpp"
#include "LineEdit.hpp"
#include "ShellPage.hpp"
#include "ShellPageMethods.hpp"

namespace {

// A typed line that the history does not hold yet becomes its current
// entry, so browsing goes on from it.
void keepTypedLine(struct ShellPageData* data) {
    // An empty line is not kept, and a text already held is not added twice.
    if (data->typedLength != 0 && !History_Contains(data->console, typedLine(data)))
        History_Add(data->console, 0, typedLine(data), data->typedLength);
}

// Previous and next pass true, so running out of entries empties the line; first and last pass
// false and leave it as it is.
void showEntry(Object* page, const struct HistoryEntry* entry, bool emptyWhenNone) {
    if (entry) {
        LineEdit_SetInput(page, entry->text);
    } else if (emptyWhenNone) {
        LineEdit_SetInput(page, reinterpret_cast<CONST_STRPTR>(""));
    }
}

void historySearch(Object* page, struct ShellPageData* data) {
    // An offset into the whole buffer, unread lines included, like lineEnd below; the difference
    // of the two is therefore a plain step count.
    const ULONG kept = data->cursor;
    // Only the text left of the cursor is searched for.
    const struct HistoryEntry* entry = History_FindPrefix(data->console, typedLine(data), LineEdit_Left(data));
    if (!entry) {
        // Without a match the searched prefix stays and the rest goes. This nested action also
        // resets the history position, which a successful search does not.
        MUIPage_EditAction(page, PageEditAction::DeleteToEnd);
        return;
    }
    LineEdit_SetInput(page, entry->text);
    // Puts the cursor back behind the prefix, so a repeated search uses the same text: kept at 3
    // and a new end at 10 give 7 steps left.
    if (data->lineEnd > kept) LineEdit_CursorLeft(page, data->lineEnd - kept);
}

// These actions leave a running cycle untouched; the others end it first and then act on the line.
bool ignoredDuringCycle(PageEditAction action) {
    switch (action) {
        case PageEditAction::HistoryPrevious:
        case PageEditAction::HistoryNext:
        case PageEditAction::HistoryFirst:
        case PageEditAction::HistoryLast:
        case PageEditAction::HistorySearch:
        case PageEditAction::Reserved: return true;
        default: return false;
    }
}

}  // namespace

IPTR MUIPage_DoEditAction(struct IClass* cl, Object* obj, Msg msg) {
    auto* data = static_cast<struct ShellPageData*>(INST_DATA(cl, obj));
    const auto action = static_cast<PageEditAction>(reinterpret_cast<struct MUIP_Page_EditAction*>(msg)->action);
    struct ConsoleUnit* console = data->console;
    if (!console) return 0;
    if (console->cycleActive) {
        if (ignoredDuringCycle(action)) return 0;
        // Comes before the switch because the lengths used there must be those of the line after
        // the cycle has ended.
        MUIPage_EndCompletion(obj);
    }
    DoMethod(data->terminal, MUIM_Terminal_Scroll, 0, MUIV_Terminal_Scroll_Newest);

    // Changes of text set update; pure cursor moves clear it. Deletions set reset, so browsing
    // starts afresh, while the history actions must keep their position for the next step.
    bool update = true;
    bool reset = false;
    switch (action) {
        case PageEditAction::HistoryPrevious:
            // Stored before the step, or the typed line would be lost when an entry replaces it.
            keepTypedLine(data);
            showEntry(obj, History_Previous(console), true);
            break;
        case PageEditAction::HistoryNext:
            keepTypedLine(data);
            showEntry(obj, History_Next(console), true);
            break;
        case PageEditAction::HistoryFirst:
            keepTypedLine(data);
            showEntry(obj, History_First(console), false);
            break;
        case PageEditAction::HistoryLast:
            keepTypedLine(data);
            showEntry(obj, History_Last(console), false);
            break;
        case PageEditAction::DeleteToStart:
            LineEdit_Backspace(obj, LineEdit_Left(data));
            reset = true;
            break;
        case PageEditAction::DeleteToEnd:
            LineEdit_DeleteForward(obj, LineEdit_Rest(data));
            reset = true;
            break;
        case PageEditAction::ClearLine:
            LineEdit_SetInput(obj, reinterpret_cast<CONST_STRPTR>(""));
            reset = true;
            break;
        case PageEditAction::WordRight:
            // A length of 0 means there is no word to cross, and nothing is sent.
            if (const ULONG n = LineEdit_WordRightLength(obj)) LineEdit_CursorRight(obj, n);
            update = false;
            break;
        case PageEditAction::WordLeft:
            if (const ULONG n = LineEdit_WordLeftLength(obj)) LineEdit_CursorLeft(obj, n);
            update = false;
            break;
        case PageEditAction::DeleteWordLeft:
            if (const ULONG n = LineEdit_WordLeftLength(obj)) LineEdit_Backspace(obj, n);
            reset = true;
            break;
        case PageEditAction::DeleteWordRight:
            if (const ULONG n = LineEdit_WordRightLength(obj)) LineEdit_DeleteForward(obj, n);
            reset = true;
            break;
        case PageEditAction::CharLeft:
            // A line feed before the cursor ends an earlier, unread line. With "dir\nab" in the
            // buffer the cursor moves from 6 to 5 to 4 and stops there.
            if (data->cursor > 0 && data->lineBuffer[data->cursor - 1] != '\n') LineEdit_CursorLeft(obj, 1);
            update = false;
            break;
        case PageEditAction::CharRight:
            // With nothing typed, the buffer may still hold unread lines, which are not for
            // editing.
            if (data->typedLength != 0 && data->cursor < data->lineEnd) LineEdit_CursorRight(obj, 1);
            update = false;
            break;
        case PageEditAction::ToStart:
            LineEdit_CursorLeft(obj, LineEdit_Left(data));
            update = false;
            break;
        case PageEditAction::ToEnd:
            // Return relies on this step being done when the call comes back, as it then stores
            // its line feed at the line's end.
            LineEdit_CursorRight(obj, LineEdit_Rest(data));
            update = false;
            break;
        case PageEditAction::HistorySearch: historySearch(obj, data); break;
        // Reserved and unknown numbers change no text.
        default: update = false; break;
    }
    if (update) LineEdit_UpdatePendingState(obj);
    if (reset) History_ResetCursor(console);
    return 0;
}
