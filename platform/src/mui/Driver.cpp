/*
 * Acts on MUI objects as a user would: pressing, typing, choosing from menus, closing windows and
 * handling file requesters. An action first tests whether a user could do it and otherwise returns
 * a refused Result with the reason; if it passes, it writes attributes through setAsUser. Menu
 * choices first obtain the strip from menuOfApp and finish in choose. Answers to requesters and
 * pop-up menus are queued in logs(), while a file requester must be open before it can be answered
 * or cancelled. Virtual time and return ids are handed on to the application functions.
 */
#include <standin/driver.h>
#include <standin/inspector.h>

#include <libraries/asl.h>

#include "mui/Classes.h"
#include "mui/DriverChecks.h"
#include "mui/Toolkit.h"
#include "mui/classes/Lists.h"

namespace sim {

using namespace detail;

namespace {

// Turns the inspector's reason into a Result; an empty reason means the object can be reached.
Result check(Object *obj)
{
    const std::string why = Inspector().unreachableReason(obj);
    return why.empty() ? Result::done() : Result::refused(why);
}

LONG inputMode(Object *obj)
{
    return low32(readAttr(obj, MUIA_InputMode));
}

// Does nothing for an object that is in no window.
void focusInWindow(Object *obj)
{
    if (Object *win = windowObjectOf(obj)) {
        SetAttrs(win, MUIA_Window_ActiveObject, obj);
    }
}

}  // namespace

Result Driver::press(Object *obj)
{
    if (Result r = check(obj); !r) {
        return r;
    }
    if (!areaData(obj)) {
        return Result::refused("the object cannot be pressed");
    }
    // Toggle buttons are refused here, as they have no separate press and release; click flips
    // them instead.
    if (inputMode(obj) == MUIV_InputMode_RelVerify || isA(obj, MUIC_String)) {
        // Selected is written before Pressed, so a notification on Pressed already finds the
        // object selected. release keeps the same order.
        setAsUser(obj, MUIA_Selected, TRUE);
        setAsUser(obj, MUIA_Pressed, TRUE);
        return Result::done();
    }
    return Result::refused("the object has no press");
}

Result Driver::release(Object *obj)
{
    if (Result r = check(obj); !r) {
        return r;
    }
    // Demands an earlier press: a second release in a row is refused because Pressed is already 0.
    if (!areaData(obj) || readAttr(obj, MUIA_Pressed) != 1) {
        return Result::refused("the object is not pressed");
    }
    setAsUser(obj, MUIA_Selected, FALSE);
    setAsUser(obj, MUIA_Pressed, FALSE);
    return Result::done();
}

// Strings and cycles are recognised by class before the input mode is looked at; the mode decides
// for the rest.
Result Driver::click(Object *obj)
{
    if (Result r = check(obj); !r) {
        return r;
    }
    if (isA(obj, MUIC_String)) {
        press(obj);
        release(obj);
        focusInWindow(obj);
        return Result::done();
    }
    if (isA(obj, MUIC_Cycle)) {
        // A click on a cycle gadget shows the next entry (wrapping).
        return chooseCycle(obj, MUIV_Cycle_Active_Next);
    }
    switch (inputMode(obj)) {
    case MUIV_InputMode_RelVerify: {
        press(obj);
        // This tests reachability again, since code that ran on the press may have closed the
        // window or put the application to sleep. It also refuses if the press did not take
        // effect.
        Result r = release(obj);
        // A pop-string's button also opens its requester.
        Object *parent = parentOf(obj);
        // Applies just to the child registered as the pop-up's button; other buttons inside it are
        // plain clicks. The caller then gets the requester's Result in place of the release's.
        if (r && isA(parent, MUIC_Popasl) &&
            reinterpret_cast<Object *>(readAttr(parent, MUIA_Popstring_Button)) == obj) {
            return openFileRequester(parent);
        }
        return r;
    }
    case MUIV_InputMode_Toggle:
        setAsUser(obj, MUIA_Selected, readAttr(obj, MUIA_Selected) == 1 ? FALSE : TRUE);
        return Result::done();
    default:
        return Result::refused("the object is not clickable");
    }
}

Result Driver::type(Object *string, const std::string &text)
{
    if (Result r = check(string); !r) {
        return r;
    }
    if (isA(string, MUIC_TextEditor)) {
        return editText(string, text, true);
    }
    if (!isA(string, MUIC_String)) {
        return Result::refused("the object is not a string gadget");
    }
    focusInWindow(string);
    std::string contents = readText(string, MUIA_String_Contents);
    // One write per character, so notifications see the text grow as under real typing: "abc"
    // typed after "x" writes "xa", "xab" and "xabc". An empty text changes the focus but writes
    // nothing.
    for (char c : text) {
        contents += c;
        setAsUser(string, MUIA_String_Contents, reinterpret_cast<IPTR>(contents.c_str()));
    }
    return Result::done();
}

// Replaces the contents in a single write whatever the length, so an empty text clears the gadget;
// type appends instead.
Result Driver::setText(Object *string, const std::string &text)
{
    if (Result r = check(string); !r) {
        return r;
    }
    if (isA(string, MUIC_TextEditor)) {
        return editText(string, text, false);
    }
    if (!isA(string, MUIC_String)) {
        return Result::refused("the object is not a string gadget");
    }
    focusInWindow(string);
    setAsUser(string, MUIA_String_Contents, reinterpret_cast<IPTR>(text.c_str()));
    return Result::done();
}

Result Driver::focus(Object *obj)
{
    if (Result r = check(obj); !r) {
        return r;
    }
    if (!areaData(obj) || !windowObjectOf(obj)) {
        return Result::refused("the object cannot be focused");
    }
    focusInWindow(obj);
    return Result::done();
}

// The order of the tests decides which reason is reported: a closed window of a sleeping
// application is refused as closed.
Result detail::checkInputWindow(Object *window)
{
    if (!isA(window, MUIC_Window)) {
        return Result::refused("the object is not a window");
    }
    Object *app = applicationOf(window);
    if (!app) {
        return Result::refused("the object belongs to no application");
    }
    if (!windowOpen(window)) {
        return Result::refused("its window is closed");
    }
    if (appSleeping(app)) {
        return Result::refused("the application sleeps");
    }
    return Result::done();
}

Result Driver::closeWindow(Object *window)
{
    if (Result r = checkInputWindow(window); !r) {
        return r;
    }
    // Merely raises the request. The window stays open until the program reacts to it.
    setAsUser(window, MUIA_Window_CloseRequest, TRUE);
    return Result::done();
}

namespace {

// Finds the strip for the menu functions. strip is meaningful only when the Result is good; a
// refusal may leave it as it was or null.
Result menuOfApp(Object *app, Object *&strip)
{
    if (!isA(app, MUIC_Application)) {
        return Result::refused("the object is not an application");
    }
    if (appSleeping(app)) {
        return Result::refused("the application sleeps");
    }
    bool anyOpen = false;
    for (Object *child : childrenOf(app)) {
        anyOpen = anyOpen || windowOpen(child);
    }
    if (!anyOpen) {
        return Result::refused("the application has no open window");
    }
    strip = appMenustrip(app);
    if (!strip) {
        return Result::refused("the application has no menu");
    }
    return Result::done();
}

// Common end of the three ways to pick an item. A null item is allowed and refused, so callers
// pass on a failed search unchecked.
Result choose(Object *app, Object *item)
{
    if (!item) {
        return Result::refused("no such menu item");
    }
    if (const std::string why = menuRefusal(item); !why.empty()) {
        return Result::refused(why);
    }
    applyMenuChoice(item);
    // Queued after the choice has been applied, so the program sees the item's new state when the
    // id arrives. User data of 0 means the item has no id to return.
    if (const ULONG userData = static_cast<ULONG>(readAttr(item, MUIA_UserData))) {
        queueReturnId(app, userData);
    }
    return Result::done();
}

std::string plainTitle(Object *obj)
{
    const ULONG attr = isA(obj, MUIC_Menu) ? MUIA_Menu_Title : MUIA_Menuitem_Title;
    // An item title of -1 marks a separator bar and is no text pointer, so it must not reach
    // readText.
    if (isA(obj, MUIC_Menuitem) && low32(readAttr(obj, attr)) == -1) {
        return "";
    }
    std::string out;
    // Underscores mark the shortcut letter and are dropped: "_Open" becomes "Open".
    for (char c : readText(obj, attr)) {
        if (c != '_') {
            out += c;
        }
    }
    return out;
}

Result checkFileRequester(Object *popasl)
{
    if (!isA(popasl, MUIC_Popasl)) {
        return Result::refused("the object is not a file pop-up");
    }
    return check(popasl);
}

}  // namespace

namespace detail {

Result chooseMenuItem(Object *app, Object *item)
{
    Object *strip = nullptr;
    if (Result r = menuOfApp(app, strip); !r) {
        return r;
    }
    // Climbs from the item to the root and accepts it on meeting the strip, which keeps out items
    // of other menus. A null item falls through to the refusal.
    for (Object *o = item; o; o = parentOf(o)) {
        if (o == strip) {
            return choose(app, item);
        }
    }
    return Result::refused("the item is not in the application's menu");
}

}  // namespace detail

Result Driver::chooseMenu(Object *app, ULONG userData)
{
    Object *strip = nullptr;
    if (Result r = menuOfApp(app, strip); !r) {
        return r;
    }
    Object *item = nullptr;
    // Zero is not searched for, as it stands for no user data; the item stays null and choose
    // refuses. Of several matches the first menu item wins, and a menu with the same user data is
    // passed over.
    if (userData != 0) {
        for (Object *o : Inspector().byUserData(strip, userData)) {
            if (isA(o, MUIC_Menuitem)) {
                item = o;
                break;
            }
        }
    }
    return choose(app, item);
}

Result Driver::chooseMenu(Object *app, const std::vector<std::string> &titles)
{
    Object *strip = nullptr;
    if (Result r = menuOfApp(app, strip); !r) {
        return r;
    }
    Object *at = strip;
    // Goes down one level per title, taking the first child that matches. Underscores are ignored
    // on both sides, so {"Project", "Open"} finds "_Open" within "Project".
    for (const std::string &title : titles) {
        std::string wanted;
        for (char c : title) {
            if (c != '_') {
                wanted += c;
            }
        }
        Object *next = nullptr;
        for (Object *child : childrenOf(at)) {
            if ((isA(child, MUIC_Menu) || isA(child, MUIC_Menuitem)) && plainTitle(child) == wanted) {
                next = child;
                break;
            }
        }
        if (!next) {
            return Result::refused("no menu entry \"" + title + "\"");
        }
        at = next;
    }
    // A path that is empty or stops at a menu gives null here, which choose refuses.
    return choose(app, isA(at, MUIC_Menuitem) ? at : nullptr);
}

// The leading flag tells the two kinds of answer apart: true for a number, false for a button
// label.
void Driver::answerRequester(LONG result)
{
    logs().requesterAnswers.push_back({true, result, {}});
}

void Driver::answerRequester(const std::string &label)
{
    logs().requesterAnswers.push_back({false, 0, label});
}

void Driver::answerPopup(ULONG userData)
{
    logs().popupAnswers.push_back({PopupAnswer::Kind::UserData, userData, {}});
}

void Driver::answerPopup(const std::string &title)
{
    logs().popupAnswers.push_back({PopupAnswer::Kind::Title, 0, title});
}

// Choosing nothing is queued as an answer of its own, which differs from having no answer queued.
void Driver::answerPopupNone()
{
    logs().popupAnswers.push_back({PopupAnswer::Kind::None, 0, {}});
}

Result Driver::openFileRequester(Object *popasl)
{
    if (Result r = checkFileRequester(popasl); !r) {
        return r;
    }
    if (readAttr(popasl, MUIA_Popasl_Active) == 1) {
        return Result::refused("the requester is already open");
    }
    auto *string = reinterpret_cast<Object *>(readAttr(popasl, MUIA_Popstring_String));
    // Recorded before the pop-up turns active, so code that reacts to the opening finds the entry.
    // It holds the string's contents as they were at that moment.
    logs().fileRequesters.push_back({popasl, readText(popasl, ASLFR_TitleText),
                                     readAttr(popasl, ASLFR_DrawersOnly) == 1,
                                     string ? readText(string, MUIA_String_Contents) : std::string()});
    setAsUser(popasl, MUIA_Popasl_Active, TRUE);
    return Result::done();
}

Result Driver::answerFileRequester(Object *popasl, const std::string &path)
{
    if (Result r = checkFileRequester(popasl); !r) {
        return r;
    }
    if (readAttr(popasl, MUIA_Popasl_Active) != 1) {
        return Result::refused("the requester is not open");
    }
    // The path goes in before the requester closes, so a notification on the closing reads the new
    // contents. Cancelling skips this write and leaves the string as it was.
    if (auto *string = reinterpret_cast<Object *>(readAttr(popasl, MUIA_Popstring_String))) {
        setAsUser(string, MUIA_String_Contents, reinterpret_cast<IPTR>(path.c_str()));
    }
    setAsUser(popasl, MUIA_Popasl_Active, FALSE);
    return Result::done();
}

Result Driver::cancelFileRequester(Object *popasl)
{
    if (Result r = checkFileRequester(popasl); !r) {
        return r;
    }
    if (readAttr(popasl, MUIA_Popasl_Active) != 1) {
        return Result::refused("the requester is not open");
    }
    setAsUser(popasl, MUIA_Popasl_Active, FALSE);
    return Result::done();
}

void Driver::advance(ULONG ms)
{
    advanceClocks(ms);
}

// With a null app the ids of all applications are taken, grouped by application in creation order
// and not in overall order of arrival.
std::vector<ULONG> Driver::takeReturnIds(Object *app)
{
    if (app) {
        return drainReturnIds(app);
    }
    std::vector<ULONG> ids;
    for (Object *a : applications()) {
        for (ULONG id : drainReturnIds(a)) {
            ids.push_back(id);
        }
    }
    return ids;
}

void Driver::setBox(Object *obj, LONG left, LONG top, LONG width, LONG height)
{
    // Needs area data but no set-up; until the object is set up, _left and its siblings still
    // answer 0.
    if (AreaData *d = areaData(obj)) {
        d->left = left;
        d->top = top;
        d->width = width;
        d->height = height;
        invalidate(obj, Change::Attribute);
    }
}

void Driver::failNext(const std::string &what, const std::string &name, int n)
{
    // Area's MUIM_Setup, for one, takes failures by the kind "setup" and the registered name of
    // the object's class.
    addFailures(what, name, n);
}

}  // namespace sim
