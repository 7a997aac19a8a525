#pragma once

// Acts on the toolkit's objects as a user would, for tests and renderers.
// Every action is refused, changing nothing, when a user could not reach
// the object (no application, closed window, hidden, disabled, sleeping
// application) or when the action does not fit the class.

#include <functional>
#include <string>
#include <vector>

#include <exec/types.h>
#include <intuition/classusr.h>

namespace sim {

class Script;

struct Result {
    bool ok = true;
    std::string reason;
    explicit operator bool() const { return ok; }
    static Result done() { return {}; }
    static Result refused(std::string why) { return {false, std::move(why)}; }
};

class Driver {
public:
    // The input mode's click: release-verify presses and releases, toggle
    // flips Selected; a string is pressed, released and focused.
    Result click(Object *obj);
    Result press(Object *obj);
    Result release(Object *obj);
    // One contents set per character, or one set in all.
    Result type(Object *string, const std::string &text);
    Result setText(Object *string, const std::string &text);
    // Sets the window's ActiveObject.
    Result focus(Object *obj);
    // The close gadget: CloseRequest TRUE; the program decides what follows.
    Result closeWindow(Object *window);
    // A choice from the application's menu, by the item's UserData or by
    // titles ({"Menu", "Item"}). A non-zero UserData is queued as a return id.
    Result chooseMenu(Object *app, ULONG userData);
    Result chooseMenu(Object *app, const std::vector<std::string> &titles);
    // Answers for the next requesters (MUI_RequestA): a result number (the
    // rightmost gadget is 0), or a label compared without underscores.
    void answerRequester(LONG result);
    void answerRequester(const std::string &label);
    // Answers for the next pop-up menus: a UserData, a title, or none.
    void answerPopup(ULONG userData);
    void answerPopup(const std::string &title);
    void answerPopupNone();
    // A Popasl's asynchronous file or drawer requester.
    Result openFileRequester(Object *popasl);
    Result answerFileRequester(Object *popasl, const std::string &path);
    Result cancelFileRequester(Object *popasl);
    // Moves the virtual clock on and runs the timer ticks that fall due.
    void advance(ULONG ms);
    // Scripted mode (standin/script.h): the steps that the application's
    // input method runs, one per call, and the callback that runs once they
    // are done, before the quit id is queued.
    void runScript(Script script);
    void onIdle(std::function<void(Object *app)> idle);
    // Exec break signals (SIGBREAKF_CTRL_C ...) to the program's main task.
    void sendBreak(ULONG mask);
    // Drains the queued return ids of one application (NULL: of all).
    std::vector<ULONG> takeReturnIds(Object *app = nullptr);

    // Geometry: the box the object's Left/Top/Width/Height report.
    void setBox(Object *obj, LONG left, LONG top, LONG width, LONG height);
    // The next n MUI_NewObjectA(name) ("new"), MUI_CreateCustomClass(super)
    // ("customclass") or MUIM_Setup of objects of class name ("setup") fail.
    void failNext(const std::string &what, const std::string &name, int n = 1);

    // ---- lists and gadgets
    // The active entry (clears the marks; on a list whose MultiSelect is
    // "always" it toggles the entry's mark instead). A double click then
    // sets DoubleClick TRUE.
    Result select(Object *list, LONG index);
    Result doubleClick(Object *list, LONG index);
    // Replaces the marks and makes the last index active; refused when the
    // list's MultiSelect is 0.
    Result mark(Object *list, const std::vector<LONG> &indexes);
    // TopPixel, clamped; the end is the last page.
    Result scrollTo(Object *list, LONG pixel);
    Result scrollToEnd(Object *list);
    // Moves an entry (allowed only with DragSortable); it becomes active.
    Result drag(Object *list, LONG from, LONG to);
    // The visible row count (10 at first); needs no reachable list. A
    // changed count notifies MUIA_List_Visible.
    Result setVisibleRows(Object *list, LONG rows);
    // One set each, which notifies.
    Result chooseCycle(Object *cycle, LONG index);
    Result chooseRadio(Object *radio, LONG index);
    Result setValue(Object *numeric, LONG value);
    // The first entry a scroll bar (Scrollbar.mui) shows, as its knob is
    // dragged: MUIA_Prop_First, kept within the entries; notifies.
    Result moveScrollbar(Object *scrollbar, LONG first);
    Result choosePen(Object *poppen, ULONG rgb);
    // Sets MUIA_Group_ActivePage of a page group that has a Title child
    // (the group or its Title may be given).
    Result clickTab(Object *pageGroup, LONG index);

    // ---- raw keys
    // One raw key event (a release is code | 0x80). The window's active
    // string or text editor takes it as a person's key (characters, the
    // cursor keys, Home 0x70 and End 0x71; Return, the rows' keys and Page
    // Up/Down in a multi-line one; Control with a, c, x, v through the
    // clipboard's unit 0). Other keys go through the window's event handler
    // nodes by priority, until one eats it; a key no node eats is dropped.
    // Control keys are key(window, code, 0x08).
    Result key(Object *window, UWORD code, UWORD qualifier);
    // Types UTF-8 text: each character as the key and qualifiers whose
    // keymap mapping gives its Latin-1 byte (devices/keymap.h), down and up,
    // with 0x8000 (relative mouse) added as the platform's input does. A
    // line feed is typed as Return. Refused, sending nothing, when a
    // character has no key (outside Latin-1, or a control byte without one)
    // or the text is not UTF-8.
    Result keys(Object *window, const std::string &text);

    // ---- the terminal gadget
    // A click on a text cell (counted from 1): the row is set first, then
    // the column, which notifies on every click.
    Result clickTerminal(Object *terminal, LONG column, LONG row);
    // The gadget's size in cells; each of the two notifies when it changes.
    // Needs no reachable gadget.
    Result resizeTerminal(Object *terminal, LONG columns, LONG rows);
    // Bytes into the typed buffer as the gadget's key handling puts them;
    // the count notifies.
    Result typeTerminal(Object *terminal, const std::string &bytes);
};

}  // namespace sim
