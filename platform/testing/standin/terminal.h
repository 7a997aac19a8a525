#pragma once

// What the inspector reads of a terminal gadget (PowerTerm.mcc): its screen,
// cursor, cells and the log of what was written to it.

#include <cstddef>
#include <string>
#include <vector>

#include <exec/types.h>
#include <intuition/classusr.h>

namespace sim {

// How many bytes of writes each terminal gadget keeps for writeLog() (1 MiB
// unless set); past it the older half is dropped. A benchmark that counts
// every byte shown raises it.
void setTerminalWriteRecordLimit(size_t bytes);

// One character cell; colours are 0 ... 7, or -1 for the default.
struct TerminalCell {
    unsigned char ch = ' ';
    int fg = -1;
    int bg = -1;
    bool bold = false;
    bool underline = false;
    bool inverse = false;
    bool blink = false;
    bool invisible = false;
};

struct TerminalCursor {
    LONG column = 1;  // counted from 1
    LONG row = 1;
};

// Reads one gadget afresh on every call.
class TerminalView {
public:
    explicit TerminalView(Object *terminal) : gadget(terminal) {}

    // Screen row (from 1) as text, trailing blanks dropped.
    std::string rowText(LONG row) const;
    TerminalCursor cursor() const;
    TerminalCell cell(LONG column, LONG row) const;
    // Row `row` (from 1) of what the gadget shows: the screen's row, or an
    // earlier line while the view is scrolled back.
    std::string viewRowText(LONG row) const;
    // Every write, one entry each, in order (empty writes included), of the
    // last ones within the record's limit: older writes are dropped past it.
    const std::vector<std::string> &writeLog() const;
    // The writes joined.
    std::string written() const;
    // Lines kept above the screen, and how far the view stands above the
    // newest output.
    LONG scrollbackRows() const;
    LONG viewOffset() const;
    // The ids of the gadget's own methods it accepted (0xfecf080a ...).
    std::vector<ULONG> methodLog() const;

private:
    Object *gadget;
};

// One window event handler node as installed.
struct EventHandlerInfo {
    Object *object = nullptr;
    void *cls = nullptr;  // the node's struct IClass *, or NULL
    LONG priority = 0;
    ULONG flags = 0;
    ULONG events = 0;
};

}  // namespace sim
