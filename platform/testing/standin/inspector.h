#pragma once

// Reads the toolkit's object tree for tests and renderers. It changes no
// state. Never used by the program.

#include <functional>
#include <string>
#include <vector>

#include <exec/types.h>
#include <intuition/classusr.h>
#include <standin/errors.h>
#include <standin/terminal.h>

namespace sim {

// Attributes the toolkit keeps for tests (inside its own id block; never
// given to the program).
constexpr ULONG SIMA_LabelFlags = 0x80E0FF01UL;  // the flags of a made label
constexpr ULONG SIMA_Label = 0x80E0FF02UL;       // the plain label of a made object

// What the toolkit logs of the dialogs it answers, and the menu and timer
// state it reports.
struct RequesterRecord {
    Object *app = nullptr;
    Object *window = nullptr;
    std::string title;
    std::vector<std::string> gadgets;  // split at '|', as given
    std::string body;                  // formatted, escapes kept
    LONG result = 0;
    bool answered = false;
    bool applicationSlept = false;  // the application slept when it was shown
};

struct PopupItem {
    std::string title;  // "" for a separator
    ULONG userData = 0;
    bool enabled = true;  // the item and its menu
    bool checked = false;
    bool separator = false;
};

struct PopupRecord {
    Object *strip = nullptr;
    std::vector<PopupItem> items;  // tree order, as at the call
    ULONG result = 0;
};

// A queued answer to a pop-up menu: a UserData, a title, or none.
struct PopupAnswer {
    enum class Kind { UserData, Title, None } kind = Kind::None;
    ULONG userData = 0;
    std::string title;
};

struct FileRequesterRecord {
    Object *popasl = nullptr;
    std::string title;
    bool drawersOnly = false;
    std::string startPath;  // the string's contents when it opened
};

struct AboutRecord {
    Object *app = nullptr;
    Object *window = nullptr;
};

struct JournalRecord {
    Object *app = nullptr;
    std::string call;  // "Load" or "Save"
};

// One entry of a menu tree: a menu (with items) or an item.
struct MenuEntry {
    Object *object = nullptr;
    std::string title;
    ULONG userData = 0;
    bool enabled = true;  // its own state
    bool checked = false;
    bool separator = false;
    std::vector<MenuEntry> items;
};

struct TimerInfo {
    Object *object = nullptr;
    ULONG method = 0;
    UWORD millis = 0;
    ULONG due = 0;  // on the application's clock, in ms
};

// An object's box, in window coordinates (what Left/Top/Width/Height report).
struct Box {
    LONG left = 0;
    LONG top = 0;
    LONG width = 0;
    LONG height = 0;
    bool operator==(const Box &) const = default;
};

class Inspector {
public:
    // The object's box in its window, after the window's layout; the box
    // the driver set (setBox) when the object's window is closed.
    Box box(Object *obj) const;

    // Objects of the subtree (root included) in tree order.
    std::vector<Object *> find(Object *root, const std::function<bool(Object *)> &pred) const;
    std::vector<Object *> byUserData(Object *root, ULONG id) const;
    // Instances of the class or of a subclass.
    std::vector<Object *> byClass(Object *root, const std::string &className) const;
    // Compared as plain text, without key underscores.
    std::vector<Object *> byLabel(Object *root, const std::string &label) const;

    std::vector<Object *> children(Object *obj) const;
    Object *parent(Object *obj) const;
    // cl_ID, or the nearest registered class name followed by "+".
    std::string className(Object *obj) const;
    bool isA(Object *obj, const std::string &className) const;
    IPTR get(Object *obj, ULONG attr) const;
    bool disposed(Object *obj) const;
    // Every object created and not yet disposed.
    std::vector<Object *> liveObjects() const;

    bool visible(Object *obj) const;
    bool enabled(Object *obj) const;
    // What the driver tests before acting: "" when a user could reach the
    // object, otherwise the reason.
    std::string unreachableReason(Object *obj) const;
    bool reachable(Object *obj) const { return unreachableReason(obj).empty(); }

    // The shown text: pre-parse + contents, string contents, or the label.
    std::string text(Object *obj) const;
    // Strips the toolkit's escapes: ESC + one character, and ESC P[..],
    // p[..], I[..] whole; after ESC "-", or from a broken P, p or I
    // sequence's code on, the rest is kept as it stands, as the text
    // engine shows it.
    static std::string plainText(const std::string &text);
    // An indented text tree: class, ids and main attributes.
    std::string dump(Object *root) const;
    // What a person reads on an open window: its title, then every visible
    // object's plain text in tree order (README "Scripts" gives the layout).
    std::string view(Object *window) const;

    // Windows, menus, requesters and timers.
    std::vector<Object *> windows(Object *app) const;
    // The application's window with that MUIA_Window_ID, or NULL.
    Object *window(Object *app, ULONG id) const;
    std::vector<MenuEntry> menu(Object *app) const;
    const std::vector<RequesterRecord> &requesters() const;
    const std::vector<PopupRecord> &popups() const;
    const std::vector<FileRequesterRecord> &fileRequesters() const;
    const std::vector<AboutRecord> &aboutLog() const;
    const std::vector<JournalRecord> &appJournal() const;
    std::vector<TimerInfo> timers(Object *app) const;
    // A window's event handler nodes in delivery order.
    std::vector<EventHandlerInfo> eventHandlers(Object *window) const;
    // The terminal gadget's screen model.
    TerminalView terminal(Object *terminal) const { return TerminalView(terminal); }

    const std::vector<ProtocolError> &errors() const { return sim::errors(); }
    bool expectError(const std::string &kind) const { return sim::expectError(kind); }
    void clearErrors() const { sim::clearErrors(); }

    // ---- lists
    // Rows as shown: for each column of the format, its PREPARSE text
    // followed by the display text of its COL. Every display call gets 16
    // columns pre-set to "" and its texts are copied before the next call.
    std::vector<std::vector<std::string>> rows(Object *list) const;
    // Row i as shown (as rows() gives it); empty when there is no such row.
    std::vector<std::string> row(Object *list, LONG index) const;
    // The raw display texts of entry i, in array order (16).
    std::vector<std::string> columns(Object *list, LONG index) const;
    // The title row (the display method with a NULL entry), as shown.
    std::vector<std::string> titleRow(Object *list) const;
    // Marked entry indexes, ascending.
    std::vector<LONG> marks(Object *list) const;
};

// Forgets the requester, popup, file requester, about and journal records
// and the queued answers, as a new process starts without them (test
// programs that run all their tests in one process).
void clearRecords();

}  // namespace sim
