// The driver's actions on the terminal gadget and what the inspector reads
// of it and of the windows' event handler nodes.

#include <libraries/mui_terminal.h>
#include <standin/driver.h>
#include <standin/inspector.h>

#include "mui/EventHandlers.h"
#include "mui/Toolkit.h"
#include "mui/classes/Terminal.h"

namespace sim {

using namespace detail;

namespace {

// A null screen is what marks an object as no terminal, so after done the callers may dereference
// terminalScreen. Passing false for reachable skips the inspector's test, for actions that are not
// a person's input.
Result checkTerminal(Object *terminal, bool reachable)
{
    if (!terminalScreen(terminal)) {
        return Result::refused("the object is not a terminal gadget");
    }
    if (reachable) {
        const std::string why = Inspector().unreachableReason(terminal);
        if (!why.empty()) {
            return Result::refused(why);
        }
    }
    return Result::done();
}

}  // namespace

Result Driver::clickTerminal(Object *terminal, LONG column, LONG row)
{
    if (Result r = checkTerminal(terminal, true); !r) {
        return r;
    }
    const TerminalScreen &screen = *terminalScreen(terminal);
    // Cells count from 1, so in a terminal of 80 by 24 the corners are 1,1 and 80,24, and a zero
    // is refused.
    if (column < 1 || column > screen.columns() || row < 1 || row > screen.rows()) {
        return Result::refused("the cell is outside the terminal");
    }
    // The row goes first, so whatever reacts to the column already finds the row of the same
    // click.
    setAsUser(terminal, MUIA_Terminal_ClickRow, signWord(row));
    setAsUser(terminal, MUIA_Terminal_ClickColumn, signWord(column));
    return Result::done();
}

// Works on a terminal that cannot be reached, as a size change is not input to the gadget. Columns
// and rows are two separate sets: going from 80 by 24 to 100 by 30, the columns are sent while the
// rows are still the old ones.
Result Driver::resizeTerminal(Object *terminal, LONG columns, LONG rows)
{
    if (Result r = checkTerminal(terminal, false); !r) {
        return r;
    }
    if (columns < 1 || rows < 1) {
        return Result::refused("a terminal has at least one column and one row");
    }
    setAsUser(terminal, MUIA_Terminal_Columns, signWord(columns));
    setAsUser(terminal, MUIA_Terminal_Rows, signWord(rows));
    return Result::done();
}

// The bytes are handed on unchanged, without the UTF-8 to Latin-1 conversion that Driver::keys
// does, and without passing through the window's event handler nodes.
Result Driver::typeTerminal(Object *terminal, const std::string &bytes)
{
    if (Result r = checkTerminal(terminal, true); !r) {
        return r;
    }
    terminalAppendTyped(terminal, bytes);
    return Result::done();
}

// Copies the fields out of the nodes in delivery order, so the result stays readable after a node
// is removed, though the object and class pointers in it are still borrowed.
std::vector<EventHandlerInfo> Inspector::eventHandlers(Object *window) const
{
    std::vector<EventHandlerInfo> out;
    for (const struct MUI_EventHandlerNode *node : eventHandlersOf(window)) {
        out.push_back({node->ehn_Object, node->ehn_Class, node->ehn_Priority, node->ehn_Flags, node->ehn_Events});
    }
    return out;
}

// The screen is looked up again on each call instead of being kept in the view. A gadget without
// one gives an empty string, and the other readers likewise fall back to an empty or zero value.
std::string TerminalView::rowText(LONG row) const
{
    const TerminalScreen *screen = terminalScreen(gadget);
    return screen ? screen->rowText(row) : std::string();
}

std::string TerminalView::viewRowText(LONG row) const
{
    const TerminalScreen *screen = terminalScreen(gadget);
    return screen ? screen->viewRowText(row) : std::string();
}

TerminalCursor TerminalView::cursor() const
{
    const TerminalScreen *screen = terminalScreen(gadget);
    if (!screen) {
        return {};
    }
    return {static_cast<LONG>(screen->cursorColumn()), static_cast<LONG>(screen->cursorRow())};
}

TerminalCell TerminalView::cell(LONG column, LONG row) const
{
    const TerminalScreen *screen = terminalScreen(gadget);
    return screen ? screen->cell(column, row) : TerminalCell{};
}

// Returns a reference to the gadget's own log, not a copy. The fallback is static because a
// reference to a local vector would dangle.
const std::vector<std::string> &TerminalView::writeLog() const
{
    static const std::vector<std::string> none;
    const std::vector<std::string> *log = terminalWriteLog(gadget);
    return log ? *log : none;
}

// Joins the logged writes without a separator, so "ab" and "c" read as "abc"; use writeLog where
// the boundaries matter.
std::string TerminalView::written() const
{
    std::string all;
    for (const std::string &w : writeLog()) {
        all += w;
    }
    return all;
}

LONG TerminalView::scrollbackRows() const
{
    const TerminalScreen *screen = terminalScreen(gadget);
    return screen ? static_cast<LONG>(screen->scrollbackRows()) : 0;
}

LONG TerminalView::viewOffset() const
{
    const TerminalScreen *screen = terminalScreen(gadget);
    return screen ? static_cast<LONG>(screen->viewOffset()) : 0;
}

// Returns a copy, unlike writeLog, so the caller's vector does not change as the gadget receives
// more methods.
std::vector<ULONG> TerminalView::methodLog() const
{
    const std::vector<ULONG> *log = terminalMethodLog(gadget);
    return log ? *log : std::vector<ULONG>{};
}

}  // namespace sim
