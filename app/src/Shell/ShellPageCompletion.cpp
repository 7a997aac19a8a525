// The page's control of filename completion: Tab, the cycle through several
// candidates, the end of a cycle and the Space that follows a completion.

#include <cstring>

#include <clib/alib_protos.h>
#include <libraries/mui_terminal.h>

#include "Completion.hpp"
#include "LineEdit.hpp"
#include "ShellPage.hpp"
#include "ShellPageMethods.hpp"

namespace {

// The flags of the Space follow-up.
constexpr ULONG kSpaceFlags = COMPLETE_DIRECTORY;
// The header spells the Tab flags as a bare number; this stops the build if the completion flags
// no longer add up to it.
static_assert(SHELLPAGE_TAB_COMPLETE_FLAGS == (COMPLETE_QUOTE_MODE | COMPLETE_COMMON_PREFIX | COMPLETE_DIRECTORY));

// The bytes a candidate adds to the typed word: a text of 8 with 3 typed gives 5. A text no longer
// than the typed part gives 0 instead of wrapping round.
ULONG suffixLength(const struct CompletionCandidate* c) {
    const ULONG length = static_cast<ULONG>(std::strlen(c->text));
    return length > c->typedLength ? length - c->typedLength : 0;
}

// Shows c in place of the current candidate; nothing when c is none or is
// the current one.
void applyCandidate(Object* page, struct ConsoleUnit* console, struct CompletionCandidate* c) {
    // The null case is what keeps the last candidate in place when a stopping cycle runs out.
    if (!c || c == console->currentCandidate) return;
    // With a candidate showing, that one is exchanged; otherwise the line still holds the typed
    // word.
    if (console->currentCandidate) Completion_ReplaceShown(console->currentCandidate, c, page);
    else Completion_ReplaceWordHighlighted(c, TRUE, page);
    console->currentCandidate = c;
    console->savedCandidate = nullptr;
}

// The next Tab of an active cycle.
void cycle(Object* page, struct ConsoleUnit* console) {
    const ULONG flags = console->completionFlags;
    const bool stop = flags & COMPLETE_CYCLE_STOP;
    const bool restore = flags & COMPLETE_CYCLE_RESTORE;
    struct CompletionCandidate* current = console->currentCandidate;
    // Null both after the last candidate and when none is showing; the branches below tell the two
    // apart through current.
    struct CompletionCandidate* next = current ? Completion_Next(current) : nullptr;
    // With candidates A, B and C, restoring shows A, B, C, the typed word, then A again. With stop
    // set as well, it stays at the typed word.
    if (restore) {
        if (stop && console->savedCandidate) return;  // the typed word shows; further Tabs do nothing
        if (current && !next) {
            // After the last: the typed word shows again.
            LineEdit_Backspace(page, suffixLength(current));
            console->currentCandidate = nullptr;
            // Marks the end of the round; without it the next Tab would find no current candidate
            // and start again at the first.
            if (stop) console->savedCandidate = current;
            return;
        }
        applyCandidate(page, console, next ? next : Completion_First(console));
        return;
    }
    if (stop) {
        // After the last candidate next is null, so nothing changes.
        applyCandidate(page, console, current ? next : Completion_First(console));
        return;
    }
    // Neither flag: the last candidate is followed by the first.
    applyCandidate(page, console, next ? next : Completion_First(console));
}

}  // namespace

IPTR MUIPage_Complete(struct IClass* cl, Object* obj, Msg msg) {
    const auto* m = reinterpret_cast<const struct MUIP_Page_Complete*>(msg);
    struct ShellPageData* data = dataOf(cl, obj);
    struct ConsoleUnit* console = data->console;
    DoMethod(data->terminal, MUIM_Terminal_Scroll, 0, 3);
    // Clears what an earlier cycle left, so the new request starts without a current or saved
    // candidate.
    DoMethod(obj, MUIM_Page_EndCompletion, 0);
    if (!console || console->cycleActive) return 0;
    if (!Completion_InitPool(console)) return 0;
    // The line may point into the page's own buffer, as it does for Tab, so it is read here before
    // the edits below change it.
    const LONG result = Completion_Start(m->line, static_cast<ULONG>(m->left), static_cast<ULONG>(m->flags), console);
    // Kept for later Tabs, which carry no flags of their own.
    console->completionFlags = static_cast<ULONG>(m->flags);
    struct CompletionCandidate* first = Completion_First(console);
    if (result == COMPLETE_RESULT_PREFIX) {
        if (first) Completion_ReplaceWord(first, obj);
        // No cycle starts here, so the next Tab makes a fresh request with the longer word.
        Completion_ResetPool(console);
        data->completionInserted = TRUE;
    } else if (result == 1) {
        if (!first) return 0;
        if (m->flags & COMPLETE_QUOTE_MODE) {
            Completion_ReplaceWordHighlighted(first, FALSE, obj);
            // Only this kind finishes the word. The quote goes in before the space, which would
            // otherwise fall inside the quotes; other kinds leave the word open for more typing.
            if (first->kind == -1) {
                if (first->needsQuotes) LineEdit_Insert(obj, "\"", 1);
                LineEdit_Insert(obj, " ", 1);
            }
        } else {
            Completion_ReplaceWordQuoted(first, obj);
            data->completionInserted = TRUE;
        }
        Completion_ResetPool(console);
    } else if (result >= 2) {
        if (!first) {
            Completion_ResetPool(console);
        } else if (m->flags & COMPLETE_INSERT_ALL) {
            Completion_ReplaceWordQuoted(first, obj);
            for (struct CompletionCandidate* c = Completion_Next(first); c; c = Completion_Next(c))
                Completion_AppendCandidate(c, obj);
            LineEdit_Insert(obj, " ", 1);
            Completion_ResetPool(console);
        } else if (m->flags & COMPLETE_LIST) {
            // No candidate is on the line yet, so the first Tab of the cycle shows the first one.
            console->currentCandidate = nullptr;
            Completion_ListCandidates(obj);
            console->cycleActive = TRUE;
            data->completionInserted = TRUE;
        } else {
            Completion_ReplaceWordHighlighted(first, TRUE, obj);
            // The pool is not reset here or after a list, because the cycle goes on using the
            // candidates until it ends.
            console->currentCandidate = first;
            console->cycleActive = TRUE;
            data->completionInserted = TRUE;
        }
    }
    LineEdit_UpdatePendingState(obj);
    return 0;
}

IPTR MUIPage_EndCompletionCycle(struct IClass* cl, Object* obj, Msg msg) {
    auto* chosen = reinterpret_cast<struct CompletionCandidate*>(reinterpret_cast<IPTR*>(msg)[1]);
    struct ShellPageData* data = dataOf(cl, obj);
    struct ConsoleUnit* console = data->console;
    if (!console) return 0;
    // Ending without a choice while a candidate shows: the line is drawn again.
    if (!chosen && console->currentCandidate) LineEdit_Redraw(obj);
    if (chosen) {
        // Must come before the pool is reset, as the chosen candidate is one of those the reset
        // drops.
        Completion_ReplaceWordQuoted(chosen, obj);
        data->completionInserted = TRUE;
    }
    Completion_ResetPool(console);
    console->cycleActive = FALSE;
    // Both pointers would otherwise refer to candidates that are gone.
    console->currentCandidate = nullptr;
    console->savedCandidate = nullptr;
    LineEdit_UpdatePendingState(obj);
    return 0;
}

void MUIPage_CompleteKey(Object* page) {
    struct ShellPageData* data = MUIPage_Data(page);
    struct ConsoleUnit* console = data ? data->console : nullptr;
    if (!console) return;
    if (!console->cycleActive) {
        DoMethod(page, MUIM_Page_Complete, typedLine(data), LineEdit_Left(data), SHELLPAGE_TAB_COMPLETE_FLAGS);
        return;
    }
    cycle(page, console);
}

void MUIPage_CompletionSpace(Object* page) {
    struct ShellPageData* data = MUIPage_Data(page);
    struct ConsoleUnit* console = data ? data->console : nullptr;
    // The Space ends a cycle first: its own request empties the candidates,
    // and a cycle left marked would hold output and swallow Tab and history.
    if (console && console->cycleActive) DoMethod(page, MUIM_Page_EndCompletion, 0);
    // Counted before the edits, so an odd number means the Space was typed inside an open quote.
    const ULONG quotes = LineEdit_CountQuotes(page);
    LineEdit_Insert(page, " ", 1);
    if (!console) return;
    // Asks whether a name goes on with the space just inserted; only the result counts, so the
    // candidates are dropped at once.
    const LONG result = Completion_Start(typedLine(data), LineEdit_Left(data), kSpaceFlags, console);
    Completion_ResetPool(console);
    // With "My Docs typed after an open quote and no longer name that fits, the cursor steps back
    // over the space, the quote goes in, and the cursor returns behind the space. If a name such
    // as My Docs 2 exists, the quote stays open.
    if (result == 0 && quotes % 2 == 1) {
        LineEdit_CursorLeft(page, 1);
        LineEdit_Insert(page, "\"", 1);
        LineEdit_CursorRight(page, 1);
    }
}
