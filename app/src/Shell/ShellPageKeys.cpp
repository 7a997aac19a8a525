// The page's key handler: it sees every raw key of its window before the
// terminal gadget, consumes the editing keys in cooked mode, turns
// Control-C/D/E/F into break signals, acts on the reader's job keys, and
// leaves the rest to the gadget.

#include <clib/alib_protos.h>
#include <devices/inputevent.h>
#include <devices/keymap.h>
#include <dos/dos.h>
#include <intuition/intuition.h>
#include <proto/intuition.h>
#include <proto/keymap.h>

#include "History.hpp"
#include "LineEdit.hpp"
#include "ShellPage.hpp"
#include "ShellPageMethods.hpp"
#include "ShellUtil.hpp"

namespace {

constexpr UWORD kShift = IEQUALIFIER_SHIFT;
constexpr UWORD kAlt = IEQUALIFIER_ALT;
constexpr UWORD kCommand = IEQUALIFIER_COMMAND;

void scroll(Object* terminal, LONG direction, ULONG unit) {
    DoMethod(terminal, MUIM_Terminal_Scroll, direction, unit);
}

// One action by the qualifier: Alt first, then Shift, then neither.
struct Choice {
    PageEditAction alt;
    PageEditAction shift;
    PageEditAction otherwise;
    bool hasAlt, hasShift, hasOtherwise;
};

bool pick(const Choice& c, UWORD qualifier, PageEditAction& out) {
    if (c.hasAlt && (qualifier & kAlt)) {
        out = c.alt;
        return true;
    }
    if (c.hasShift && (qualifier & kShift)) {
        out = c.shift;
        return true;
    }
    if (c.hasOtherwise) {
        out = c.otherwise;
        return true;
    }
    return false;
}

// The cooked-mode rows of the key table; true when the key was consumed.
bool cookedKey(Object* page, struct ShellPageData* data, UWORD code, UWORD qualifier) {
    using A = PageEditAction;
    PageEditAction action{};
    bool editing = false;
    switch (code) {
        case RAWKEY_UP: editing = pick({A{}, A::HistoryFirst, A::HistoryPrevious, false, true, true}, qualifier, action); break;
        case RAWKEY_DOWN: editing = pick({A{}, A::HistoryLast, A::HistoryNext, false, true, true}, qualifier, action); break;
        case RAWKEY_LEFT: editing = pick({A::WordLeft, A::ToStart, A::CharLeft, true, true, true}, qualifier, action); break;
        case RAWKEY_RIGHT: editing = pick({A::WordRight, A::ToEnd, A::CharRight, true, true, true}, qualifier, action); break;
        case RAWKEY_BACKSPACE: editing = pick({A::DeleteWordLeft, A::DeleteToStart, A{}, true, true, false}, qualifier, action); break;
        case RAWKEY_DELETE: editing = pick({A::DeleteWordRight, A::DeleteToEnd, A{}, true, true, false}, qualifier, action); break;
        case RAWKEY_SPACE: editing = pick({A::Reserved, A::HistorySearch, A{}, true, true, false}, qualifier, action); break;
        case RAWKEY_TAB: MUIPage_CompleteKey(page); return true;
        case RAWKEY_ESCAPE:
            if (Object* window = _windowobject(page)) DoMethod(window, MUIM_Page_Escape, (qualifier & kShift) ? 1 : 0);
            return true;
        case RAWKEY_PAGEUP:
        case RAWKEY_PAGEDOWN:
            if (qualifier != IEQUALIFIER_RELATIVEMOUSE) return false;
            scroll(data->terminal, code == RAWKEY_PAGEUP ? -1 : 1, MUIV_Terminal_Scroll_Page);
            return true;
        case RAWKEY_WHEEL_UP:
        case RAWKEY_WHEEL_DOWN:
            // Scrolls, and still goes on to the gadget.
            scroll(data->terminal, code == RAWKEY_WHEEL_UP ? -1 : 1, MUIV_Terminal_Scroll_Line);
            return false;
        default: return false;
    }
    if (!editing) return false;
    MUIPage_EditAction(page, action);
    return true;
}

// Control-C in cooked mode does what the interrupt character does at a
// terminal: the lines typed ahead that the reader has not read go, and so
// does the line being edited, which stays on the screen as typed (the
// reader's side shows the ^C after it). A terminal that keeps its input at
// an interrupt (NOFLSH) keeps both.
void dropTypedInput(Object* page, struct ShellPageData* data) {
    struct ConsoleUnit* console = data->console;
    if (!console || console->keepInputOnBreak.load() != 0) return;
    if (console->cycleActive) MUIPage_EndCompletion(page);
    data->breakOrder.dropLines();
    data->jobKeys.dropLines();
    // What follows (the ^C) goes after the whole line.
    if (data->typedLength != 0) MUIPage_EditAction(page, PageEditAction::ToEnd);
    data->lineEnd = 0;
    data->cursor = 0;
    data->typedLength = 0;
    data->lineBuffer[0] = 0;
    data->completionInserted = FALSE;
    data->completionQuoted = FALSE;
    History_ResetCursor(console);
    // Output held while the line was edited is shown now.
    LineEdit_UpdatePendingState(page);
}

// Control with c, d, e or f: the break signal goes to the writer (even a
// background one), then to the reader unless it is the writer and got it.
bool breakKey(Object* page, struct ShellPageData* data, UWORD code, UWORD qualifier) {
    struct InputEvent event{};
    event.ie_Class = IECLASS_RAWKEY;
    event.ie_Code = code;
    event.ie_Qualifier = 0;
    char mapped[4] = {};
    if (MapRawKey(&event, mapped, sizeof mapped, nullptr) < 1 || !(qualifier & IEQUALIFIER_CONTROL)) return false;
    ULONG signal = 0;
    switch (mapped[0]) {
        case 'c': signal = SIGBREAKF_CTRL_C; break;
        case 'd': signal = SIGBREAKF_CTRL_D; break;
        case 'e': signal = SIGBREAKF_CTRL_E; break;
        case 'f': signal = SIGBREAKF_CTRL_F; break;
        default: return false;
    }
    struct ConsoleUnit* console = data->console;
    if (!console) return true;
    if (signal == SIGBREAKF_CTRL_C) dropTypedInput(page, data);
    // The break stands behind the completed lines still unread, before the
    // line being edited.
    data->breakOrder.press(data->lineEnd - data->typedLength);
    struct MsgPort* writer = console->writerPort.load();
    struct MsgPort* reader = console->readerPort.load();
    const LONG delivered = writer ? SignalIfAlive(writer, signal, FALSE) : 0;
    if (reader && !(reader == writer && delivered)) SignalIfAlive(reader, signal, TRUE);
    // After the signal: a reader that waits for its place among the lines
    // learns it now.
    DoMethod(page, MUIM_Page_AnswerReads);
    return true;
}

// The reader's terminal's suspend or quit character typed in cooked mode:
// it acts at once, as Ctrl-C does (the typed input goes unless the terminal
// keeps it), and reaches the reader as a byte of its own in its place among
// the lines, for its terminal to turn into the signal.
bool jobKey(Object* page, struct ShellPageData* data, UWORD code, UWORD qualifier) {
    struct ConsoleUnit* console = data->console;
    if (!console || !(qualifier & IEQUALIFIER_CONTROL)) return false;
    struct InputEvent event{};
    event.ie_Class = IECLASS_RAWKEY;
    event.ie_Code = code;
    event.ie_Qualifier = qualifier;
    char mapped[4] = {};
    if (MapRawKey(&event, mapped, sizeof mapped, nullptr) != 1) return false;
    const auto character = static_cast<UBYTE>(mapped[0]);
    const LONG suspend = console->suspendCharacter.load();
    const LONG quit = console->quitCharacter.load();
    if (character == 0 || (character != suspend && character != quit)) return false;
    dropTypedInput(page, data);
    data->jobKeys.press(character, data->lineEnd - data->typedLength);
    DoMethod(page, MUIM_Page_AnswerReads);
    return true;
}

}  // namespace

IPTR MUIPage_HandleEvent(struct IClass* cl, Object* obj, Msg msg) {
    auto* m = reinterpret_cast<struct MUIP_HandleEvent*>(msg);
    const struct IntuiMessage* imsg = m->imsg;
    if (!imsg || imsg->Class != IDCMP_RAWKEY) return 0;
    // A page that is not active leaves the key to the page or gadget that is,
    // further along the window's handlers.
    Object* window = _windowobject(obj);
    if (!window || reinterpret_cast<Object*>(MUIPage_GetAttr(window, MUIA_Window_ActiveObject)) != obj) return 0;

    auto* data = static_cast<struct ShellPageData*>(INST_DATA(cl, obj));
    const UWORD code = imsg->Code;
    const UWORD qualifier = imsg->Qualifier;
    if (!(code & IECODE_UP_PREFIX)) {
        if (data->console && data->console->rawMode.load() != 0) {
            if (code == RAWKEY_ESCAPE && (qualifier & kCommand)) {
                SetAttrs(window, MUIA_Window_ActiveObject, MUIV_Window_ActiveObject_Next, TAG_DONE);
                return MUI_EventHandlerRC_Eat;
            }
            return 0;
        }
        if (cookedKey(obj, data, code, qualifier)) return MUI_EventHandlerRC_Eat;
    }
    if (breakKey(obj, data, code, qualifier)) return MUI_EventHandlerRC_Eat;
    if (!(code & IECODE_UP_PREFIX) && jobKey(obj, data, code, qualifier)) return MUI_EventHandlerRC_Eat;
    if (data->terminal) DoMethodA(data->terminal, msg);
    return MUI_EventHandlerRC_Eat;
}
