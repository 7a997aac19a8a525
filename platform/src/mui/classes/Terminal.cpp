// PowerTerm.mcc, the terminal gadget: a headless screen model, the buffer of
// typed bytes, its size and the last click, and its own event handler node
// (priority 0) from set-up to clean-up, so that keys the terminal page leaves
// reach it. It takes a key only while it or its page is the window's active
// object.

#include "mui/classes/Terminal.h"

#include <atomic>

#include <devices/inputevent.h>
#include <devices/keymap.h>
#include <intuition/intuition.h>
#include <libraries/mui_terminal.h>

#include "keymap/Keymap.h"

#include "mui/EventHandlers.h"
#include "render/Layout.h"
#include "render/Measure.h"

namespace sim::detail {

namespace {

// The writes are recorded for the inspector up to this many bytes; past it
// the older half goes, so that endless output keeps memory bounded.
std::atomic<size_t> writeLogLimit {size_t {1} << 20};
// The scroll bar's move, notified to the gadget (the stand-in's own
// method): the new first line shown.
constexpr ULONG kShowFirstLine = 0x8f5e0001;

struct TerminalData {
    TerminalScreen screen{80, 24};
    std::string typed;
    std::vector<std::string> writes;
    size_t writtenBytes = 0;  // in `writes`
    Object *scrollbar = nullptr;  // the bar the page handed over, 0 for none
    int updatingBar = 0;          // the gadget sets the bar: its notification is no move
    std::vector<ULONG> ownMethods;
    struct MUI_EventHandlerNode keyNode {};
    Object *nodeWindow = nullptr;
};

class TerminalClass;
TerminalClass *terminalClass = nullptr;

class TerminalClass : public DataClass<TerminalData> {
public:
    TerminalClass()
        : DataClass(MUIC_PowerTerm, MUIC_Area,
                    {
                        {MUIA_Terminal_Setting24, Kind::Int, ISG},
                        {MUIA_Terminal_SettingA3, Kind::Int, ISG},
                        {MUIA_Terminal_ModeSetting2B, Kind::Int, ISG},
                        {MUIA_Terminal_ModeSetting28, Kind::Int, ISG},
                        {MUIA_Terminal_Mode, Kind::Int, ISG},
                        {MUIA_Terminal_Cooked, Kind::Int, ISG},
                        {MUIA_Terminal_Scrollbar, Kind::Word, SG},
                        {MUIA_Terminal_InputCount, Kind::Int, G},
                        {MUIA_Terminal_InputBuffer, Kind::Word, G},
                        {MUIA_Terminal_Columns, Kind::Int, G, 80},
                        {MUIA_Terminal_Rows, Kind::Int, G, 24},
                        {MUIA_Terminal_CursorColumn, Kind::Int, G},
                        {MUIA_Terminal_CursorRow, Kind::Int, G},
                        {MUIA_Terminal_CellWidth, Kind::Int, G},
                        {MUIA_Terminal_CellHeight, Kind::Int, G},
                        {MUIA_Terminal_ClickColumn, Kind::Int, G, 0, true},
                        {MUIA_Terminal_ClickRow, Kind::Int, G},
                    })
    {
        terminalClass = this;
    }

    void changed(Object *obj, ULONG attr, IPTR, IPTR newValue) override
    {
        TerminalData &d = data(obj);
        TerminalScreen &screen = d.screen;
        if (attr == MUIA_Terminal_Columns) {
            screen.resize(low32(newValue), screen.rows());
            invalidate(obj, Change::Update);
            showOffset(d);
        } else if (attr == MUIA_Terminal_Rows) {
            screen.resize(screen.columns(), low32(newValue));
            invalidate(obj, Change::Update);
            showOffset(d);
        } else if (attr == MUIA_Terminal_Scrollbar) {
            releaseScrollbar(obj, d);
            d.scrollbar = reinterpret_cast<Object *>(newValue);
            if (d.scrollbar) {
                DoMethod(d.scrollbar, MUIM_Notify, MUIA_Prop_First, MUIV_EveryTime, obj, 2, kShowFirstLine,
                         MUIV_TriggerValue);
                showOffset(d);
            }
        }
    }

    bool create(struct IClass *, Object *obj, struct TagItem *) override
    {
        live.push_back(obj);
        return true;
    }

    void dispose(struct IClass *, Object *obj) override
    {
        releaseScrollbar(obj, data(obj));
        std::erase(live, obj);
    }

    // The gadgets not disposed, in creation order.
    std::vector<Object *> live;

    bool get(Object *obj, ULONG attr, IPTR &out) override
    {
        TerminalData &d = data(obj);
        switch (attr) {
        case MUIA_Terminal_InputBuffer:
            out = reinterpret_cast<IPTR>(d.typed.c_str());
            return true;
        case MUIA_Terminal_CursorColumn:
            out = signWord(static_cast<LONG>(d.screen.cursorColumn()));
            return true;
        case MUIA_Terminal_CursorRow:
            out = signWord(static_cast<LONG>(d.screen.cursorRow()));
            return true;
        default:
            return false;
        }
    }

    bool method(struct IClass *cl, Object *obj, Msg msg, IPTR &result) override
    {
        TerminalData &d = data(obj);
        switch (msg->MethodID) {
        case MUIM_Terminal_Write: {
            auto *m = reinterpret_cast<struct MUIP_Terminal_Write *>(msg);
            const auto *text = reinterpret_cast<const unsigned char *>(m->text);
            const ULONG length = text ? static_cast<ULONG>(m->length) : 0;
            record(d, reinterpret_cast<const char *>(text), length);
            d.screen.write(text, length);
            invalidate(obj, Change::Update);
            showOffset(d);
            // Reports the program asked for come back as if typed.
            const std::string answers = d.screen.takeAnswers();
            if (!answers.empty()) {
                d.typed += answers;
                setAsUser(obj, MUIA_Terminal_InputCount, d.typed.size());
            }
            result = length;
            return true;
        }
        case MUIM_Terminal_TakeInput:
            d.typed.clear();
            storeQuietly(obj, MUIA_Terminal_InputCount, 0);
            result = 0;
            return true;
        case MUIM_Terminal_Scroll: {
            auto *m = reinterpret_cast<struct MUIP_Terminal_Scroll *>(msg);
            d.screen.scroll(low32(m->direction), static_cast<ULONG>(m->unit));
            invalidate(obj, Change::Update);
            showOffset(d);
            result = 0;
            return true;
        }
        case kShowFirstLine: {
            // The scroll bar moved: the view shows from that line on.
            if (!d.updatingBar) {
                const long first = low32(reinterpret_cast<IPTR *>(msg)[1]);
                d.screen.setViewOffset(d.screen.scrollbackRows() - first);
                invalidate(obj, Change::Update);
            }
            result = 0;
            return true;
        }
        case MUIM_Terminal_Method0A:
        case MUIM_Terminal_Method0B:
        case MUIM_Terminal_Method1A:
            d.ownMethods.push_back(static_cast<ULONG>(msg->MethodID));
            result = 0;
            return true;
        case MUIM_HandleEvent:
            result = handleKey(obj, d, reinterpret_cast<struct MUIP_HandleEvent *>(msg)->imsg);
            return true;
        case MUIM_Setup:
            result = DoSuperMethodA(cl, obj, msg);
            if (result) {
                addKeyNode(obj, d);
            }
            return true;
        case MUIM_Cleanup:
            if (d.nodeWindow) {
                DoMethod(d.nodeWindow, MUIM_Window_RemEventHandler, &d.keyNode);
                d.nodeWindow = nullptr;
            }
            result = DoSuperMethodA(cl, obj, msg);
            return true;
        default:
            return false;
        }
    }

private:
    static void releaseScrollbar(Object *obj, TerminalData &d)
    {
        if (d.scrollbar && !isDisposed(d.scrollbar)) {
            DoMethod(d.scrollbar, MUIM_KillNotifyObj, MUIA_Prop_First, obj);
        }
        d.scrollbar = nullptr;
    }

    static void record(TerminalData &d, const char *text, size_t length)
    {
        d.writes.emplace_back(text, length);
        d.writtenBytes += length;
        const size_t limit = writeLogLimit.load();
        if (d.writtenBytes <= limit) {
            return;
        }
        size_t drop = 0;
        while (drop < d.writes.size() && d.writtenBytes > limit / 2) {
            d.writtenBytes -= d.writes[drop++].size();
        }
        d.writes.erase(d.writes.begin(), d.writes.begin() + static_cast<long>(drop));
    }

    // The scroll bar the page handed over shows the view: the scrollback
    // and the screen as entries, the screen's rows as the visible part, and
    // the first shown line.
    static void showOffset(TerminalData &d)
    {
        if (!d.scrollbar) {
            return;
        }
        const long back = d.screen.scrollbackRows();
        const long first = back - d.screen.viewOffset();
        ++d.updatingBar;
        SetAttrs(d.scrollbar, MUIA_Prop_Entries, back + d.screen.rows(), MUIA_Prop_Visible, d.screen.rows(),
                 MUIA_Prop_First, first, TAG_DONE);
        --d.updatingBar;
    }

    // A key-down raw key becomes typed bytes, while the gadget or its page
    // (its parent) is the window's active object: otherwise the key is
    // another gadget's. Eat for a key taken; 0 for the rest.
    static IPTR handleKey(Object *obj, TerminalData &d, const struct IntuiMessage *imsg)
    {
        if (!imsg || imsg->Class != IDCMP_RAWKEY || (imsg->Code & IECODE_UP_PREFIX)) {
            return 0;
        }
        Object *win = windowObjectOf(obj);
        auto *active = win ? reinterpret_cast<Object *>(readAttr(win, MUIA_Window_ActiveObject)) : nullptr;
        if (!active || (active != obj && active != parentOf(obj))) {
            return 0;
        }
        std::string bytes;
        switch (imsg->Code) {
        case RAWKEY_UP: bytes = "\033[A"; break;
        case RAWKEY_DOWN: bytes = "\033[B"; break;
        case RAWKEY_RIGHT: bytes = "\033[C"; break;
        case RAWKEY_LEFT: bytes = "\033[D"; break;
        case RAWKEY_TAB:
            bytes = (imsg->Qualifier & (IEQUALIFIER_LSHIFT | IEQUALIFIER_RSHIFT))
                        ? std::string("\033[Z")
                        : standin::keymap::mapKey(imsg->Code, imsg->Qualifier);
            break;
        default: bytes = standin::keymap::mapKey(imsg->Code, imsg->Qualifier); break;
        }
        if (bytes.empty()) {
            return 0;
        }
        d.typed += bytes;
        setAsUser(obj, MUIA_Terminal_InputCount, d.typed.size());
        return MUI_EventHandlerRC_Eat;
    }

    static void addKeyNode(Object *obj, TerminalData &d)
    {
        Object *win = _windowobject(obj);
        if (!win) {
            return;
        }
        d.keyNode.ehn_Priority = 0;
        d.keyNode.ehn_Object = obj;
        d.keyNode.ehn_Class = nullptr;
        d.keyNode.ehn_Events = IDCMP_RAWKEY;
        DoMethod(win, MUIM_Window_AddEventHandler, &d.keyNode);
        d.nodeWindow = win;
    }
};

// The columns and rows of the fixed font's cells that fit the gadget's
// inner box, and the cell's size. A box too small for one cell (not placed,
// on a hidden page) keeps the size there is.
void fitToBox(Object *terminal)
{
    const AreaData *a = areaData(terminal);
    const LONG cellW = fontTextWidth(MUIV_Font_Fixed, "M");
    const LONG cellH = fontLineHeight(MUIV_Font_Fixed);
    if (!a || cellW <= 0 || cellH <= 0) {
        return;
    }
    const Insets in = insetsOf(terminal);
    const LONG columns = (a->width - in.left - in.right) / cellW;
    const LONG rows = (a->height - in.top - in.bottom) / cellH;
    if (columns < 1 || rows < 1) {
        return;
    }
    // Known from the first layout on: the cells the renderer draws.
    storeQuietly(terminal, MUIA_Terminal_CellWidth, signWord(cellW));
    storeQuietly(terminal, MUIA_Terminal_CellHeight, signWord(cellH));
    // As the gadget's attributes notify: the page tells the shell.
    if (columns != low32(readAttr(terminal, MUIA_Terminal_Columns))) {
        setAsUser(terminal, MUIA_Terminal_Columns, signWord(columns));
    }
    if (rows != low32(readAttr(terminal, MUIA_Terminal_Rows))) {
        setAsUser(terminal, MUIA_Terminal_Rows, signWord(rows));
    }
}

// After a layout that moved boxes: every terminal gadget of the window
// takes the size of its box.
void fitTerminals(Object *obj)
{
    if (isA(obj, MUIC_PowerTerm)) {
        fitToBox(obj);
        return;
    }
    // A copy: a notification may change the tree.
    const std::vector<Object *> children = childrenOf(obj);
    for (Object *child : children) {
        if (!isDisposed(child)) {
            fitTerminals(child);
        }
    }
}

TerminalData *terminalData(Object *terminal)
{
    if (!terminalClass || !terminal || isDisposed(terminal) || !isA(terminal, terminalClass->iclass())) {
        return nullptr;
    }
    return &terminalClass->data(terminal);
}

}  // namespace

std::unique_ptr<BuiltinClass> makeTerminalClass()
{
    static const bool fitting = [] {
        onLayout(fitTerminals);
        return true;
    }();
    (void)fitting;
    return std::make_unique<TerminalClass>();
}

void fitTerminalsToBoxes()
{
    if (!terminalClass) {
        return;
    }
    // A copy: a layout notifies, and a notification may make or dispose one.
    const std::vector<Object *> terminals = terminalClass->live;
    for (Object *terminal : terminals) {
        if (!isDisposed(terminal)) {
            ensureLayout(terminal);
        }
    }
}

TerminalScreen *terminalScreen(Object *terminal)
{
    TerminalData *d = terminalData(terminal);
    return d ? &d->screen : nullptr;
}

const std::vector<std::string> *terminalWriteLog(Object *terminal)
{
    TerminalData *d = terminalData(terminal);
    return d ? &d->writes : nullptr;
}

const std::vector<ULONG> *terminalMethodLog(Object *terminal)
{
    TerminalData *d = terminalData(terminal);
    return d ? &d->ownMethods : nullptr;
}

void terminalAppendTyped(Object *terminal, const std::string &bytes)
{
    TerminalData *d = terminalData(terminal);
    if (!d || bytes.empty()) {
        return;
    }
    d->typed += bytes;
    setAsUser(terminal, MUIA_Terminal_InputCount, d->typed.size());
}

}  // namespace sim::detail

namespace sim {

void setTerminalWriteRecordLimit(size_t bytes) { detail::writeLogLimit = bytes; }

}  // namespace sim
