/*
 * Answers questions about a live object tree for tests and scripts: finding objects, reading their
 * state and printing the tree. The searches share one recursive walk and differ only in their
 * predicate. Most other answers are read afresh from the toolkit's own data, so nothing is cached
 * here and a result describes the moment of the call. The record getters return references into
 * the shared logs, not snapshots. Raw label text may hold escape sequences, which plainText strips
 * for the dump.
 */
#include <standin/inspector.h>

#include <sstream>

#include "mui/LabelMatcher.h"
#include "mui/Toolkit.h"

namespace sim {

using namespace detail;

namespace {

// Visits a parent before its children and siblings in order, so results come in tree order. A
// disposed object is skipped together with everything below it, and a null root gives no results.
void walk(Object *obj, const std::function<bool(Object *)> &pred, std::vector<Object *> &out)
{
    if (!obj || isDisposed(obj)) {
        return;
    }
    if (pred(obj)) {
        out.push_back(obj);
    }
    for (Object *child : childrenOf(obj)) {
        walk(child, pred, out);
    }
}

std::string quoted(const std::string &s)
{
    return "\"" + s + "\"";
}

}  // namespace

std::vector<Object *> Inspector::find(Object *root, const std::function<bool(Object *)> &pred) const
{
    std::vector<Object *> out;
    walk(root, pred, out);
    return out;
}

// Compares as ULONG, the width of id, so any higher bits of the stored word play no part.
std::vector<Object *> Inspector::byUserData(Object *root, ULONG id) const
{
    return find(root, [&](Object *o) { return static_cast<ULONG>(readAttr(o, MUIA_UserData)) == id; });
}

std::vector<Object *> Inspector::byClass(Object *root, const std::string &name) const
{
    return find(root, [&](Object *o) { return detail::isA(o, name.c_str()); });
}

std::vector<Object *> Inspector::byLabel(Object *root, const std::string &label) const
{
    LabelMatcher matches(label);
    // The matcher is captured by reference because calling it changes its reused buffer; a
    // captured copy would be const inside this lambda.
    return find(root, [&matches](Object *o) { return matches(o); });
}

std::vector<Object *> Inspector::children(Object *obj) const
{
    return childrenOf(obj);
}

Object *Inspector::parent(Object *obj) const
{
    return parentOf(obj);
}

// A program's own class is named by its cl_ID when it has one; built-in and unnamed classes go by
// their registered name. The null and disposed checks must come before OCLASS reads the object.
std::string Inspector::className(Object *obj) const
{
    if (!obj) {
        return "(null)";
    }
    if (isDisposed(obj)) {
        return "(disposed)";
    }
    struct IClass *cl = OCLASS(obj);
    if (!builtinOf(cl) && cl->cl_ID) {
        return cl->cl_ID;
    }
    return registeredName(cl);
}

bool Inspector::isA(Object *obj, const std::string &name) const
{
    // The qualifier is needed: inside this class a bare isA finds the member and hides the free
    // function. The same holds for visible, enabled and liveObjects.
    return detail::isA(obj, name.c_str());
}

IPTR Inspector::get(Object *obj, ULONG attr) const
{
    // Starts at 0, so an attribute that GetAttr does not fill in reads as 0.
    IPTR value = 0;
    GetAttr(attr, obj, &value);
    return value;
}

bool Inspector::disposed(Object *obj) const
{
    return isDisposed(obj);
}

std::vector<Object *> Inspector::liveObjects() const
{
    return detail::liveObjects();
}

bool Inspector::visible(Object *obj) const
{
    return detail::visible(obj);
}

bool Inspector::enabled(Object *obj) const
{
    return detail::enabled(obj);
}

// Gives the first obstacle found, from the outermost cause inwards, with the application's sleep
// last; an empty string means none was found. An object in a closed window is thus reported for
// the window, not as invisible. Without a window, the open and visibility tests are skipped.
std::string Inspector::unreachableReason(Object *obj) const
{
    if (!obj || isDisposed(obj)) {
        return "no object";
    }
    Object *app = applicationOf(obj);
    if (!app) {
        return "the object belongs to no application";
    }
    Object *win = windowObjectOf(obj);
    if (win && readAttr(win, MUIA_Window_Open) != 1) {
        return "its window is closed";
    }
    if (win && !detail::visible(obj)) {
        return "the object is not visible";
    }
    if (!detail::enabled(obj)) {
        return "the object or an ancestor is disabled";
    }
    if (readAttr(app, MUIA_Application_Sleep) != 0) {
        return "the application sleeps";
    }
    return "";
}

std::vector<Object *> Inspector::windows(Object *app) const
{
    std::vector<Object *> out;
    if (detail::isA(app, MUIC_Application)) {
        for (Object *child : childrenOf(app)) {
            if (detail::isA(child, MUIC_Window)) {
                out.push_back(child);
            }
        }
    }
    return out;
}

// Returns the first match in child order when several windows share an id, and null when there is
// none.
Object *Inspector::window(Object *app, ULONG id) const
{
    for (Object *win : windows(app)) {
        if (static_cast<ULONG>(readAttr(win, MUIA_Window_ID)) == id) {
            return win;
        }
    }
    return nullptr;
}

std::vector<MenuEntry> Inspector::menu(Object *app) const
{
    return menuTree(appMenustrip(app));
}

const std::vector<RequesterRecord> &Inspector::requesters() const
{
    return logs().requesters;
}

const std::vector<PopupRecord> &Inspector::popups() const
{
    return logs().popups;
}

const std::vector<FileRequesterRecord> &Inspector::fileRequesters() const
{
    return logs().fileRequesters;
}

const std::vector<AboutRecord> &Inspector::aboutLog() const
{
    return logs().about;
}

const std::vector<JournalRecord> &Inspector::appJournal() const
{
    return logs().journal;
}

std::vector<TimerInfo> Inspector::timers(Object *app) const
{
    return timersOf(app);
}

// Returns the text with its escape sequences still in it; a Text object's preparse comes in front
// of its contents. Objects that are neither Text nor String answer with their stored label.
std::string Inspector::text(Object *obj) const
{
    if (!notifyData(obj)) {
        return "";
    }
    if (detail::isA(obj, MUIC_Text)) {
        return readText(obj, MUIA_Text_PreParse) + readText(obj, MUIA_Text_Contents);
    }
    if (detail::isA(obj, MUIC_String)) {
        return readText(obj, MUIA_String_Contents);
    }
    return readText(obj, SIMA_Label);
}

std::string Inspector::plainText(const std::string &text)
{
    // The text engine's reading: ESC "-" shows the rest as it stands, and so
    // does a broken colour or image sequence (from its code on).
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\033') {
            out += text[i];
            continue;
        }
        // A lone ESC at the end has no code to read and is dropped.
        if (i + 1 >= text.size()) {
            break;
        }
        const char c = text[i + 1];
        if (c == '-') {
            out.append(text, i + 2);
            break;
        }
        // These codes carry a bracketed argument. ESC "I[4:x]Go" reads as "Go": i lands on the
        // bracket and the loop steps past it. ESC "P[12" has no closing bracket, so "P[12" is
        // shown.
        if (c == 'P' || c == 'p' || c == 'I') {
            const size_t close = text.find(']', i + 2);
            if (i + 2 >= text.size() || text[i + 2] != '[' || close == std::string::npos) {
                out.append(text, i + 1);
                break;
            }
            i = close;
        } else {
            // Any other code is a single character, skipped along with its ESC: ESC "bHi" reads as
            // "Hi".
            ++i;
        }
    }
    return out;
}

std::string Inspector::dump(Object *root) const
{
    std::ostringstream out;
    // A std::function rather than auto, so that the lambda can call itself by name for the
    // children.
    std::function<void(Object *, int)> line = [&](Object *o, int depth) {
        out << std::string(depth * 2, ' ') << className(o);
        // Only the placeholder name is printed for a disposed object; its attributes and children
        // are not read.
        if (isDisposed(o)) {
            out << "\n";
            return;
        }
        if (const ULONG ud = static_cast<ULONG>(readAttr(o, MUIA_UserData))) {
            out << " ud=" << ud;
        }
        if (const ULONG id = static_cast<ULONG>(readAttr(o, MUIA_ObjectID))) {
            out << " id=" << id;
        }
        // Text and String objects show their text even when it is empty, others only when they
        // have a label.
        if (detail::isA(o, MUIC_Text) || detail::isA(o, MUIC_String) || !readText(o, SIMA_Label).empty()) {
            out << " text=" << quoted(plainText(text(o)));
        }
        // These states are read only from objects that have area data, so others never show as
        // hidden or disabled.
        if (areaData(o)) {
            if (readAttr(o, MUIA_ShowMe) != 1) {
                out << " hidden";
            }
            if (readAttr(o, MUIA_Disabled) == 1) {
                out << " disabled";
            }
            if (readAttr(o, MUIA_Selected) == 1) {
                out << " selected";
            }
        }
        if (detail::isA(o, MUIC_Group) && readAttr(o, MUIA_Group_PageMode) == 1) {
            out << " page=" << low32(readAttr(o, MUIA_Group_ActivePage));
        }
        out << "\n";
        for (Object *child : childrenOf(o)) {
            line(child, depth + 1);
        }
    };
    if (root) {
        line(root, 0);
    }
    return out.str();
}

}  // namespace sim
