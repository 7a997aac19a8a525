#pragma once

// A person's mouse and keyboard on a window, turned into the toolkit's
// input: which object a point of the picture falls on, what a press, a drag
// or the wheel does there, and where a key goes. The desktop host feeds it
// GTK's events; it works on the layout alone, so tests drive it headless.
// Points are in the window's coordinates (those of the objects' boxes; the
// headless picture's menu bar is not part of them). Actions the driver
// refuses (a disabled object, a sleeping application) change nothing.

#include <string>

#include <exec/types.h>
#include <intuition/classusr.h>
#include <standin/inspector.h>

namespace sim::desktop {

// ---- what lies under a point

// The deepest shown object whose box holds the point; NULL outside every
// object (the window's margin).
Object *objectAt(Object *window, LONG x, LONG y);

enum class TargetKind {
    None,
    Button,        // release-verify: pressed, then released (the click)
    Toggle,        // flips Selected on the press
    String,        // a string or text editor: focus and the cursor
    Cycle,         // steps to the next entry (previous with Shift)
    ListRow,       // index: the row (the active entry; a double click; marks with qualifiers or a drag)
    ListScrollbar, // the list's scroll bar: index is the pixel asked for
    Tab,           // object: the page group; index: the page
    Balance,
    Radio,         // index: the entry
    Slider,        // index: the value
    Terminal,      // the terminal gadget: the keys and a click on a cell
    Scrollbar,     // a scroll bar: index is the first entry the press shows
    ListSideBar,   // the bar below rows that scroll sideways: index is the pixel asked for
};

struct PointerTarget {
    TargetKind kind = TargetKind::None;
    Object *object = nullptr;
    LONG index = -1;
};

// What a press of the left button at the point acts on: the object under
// it, or the nearest enclosing one that takes clicks (a text inside a
// button clicks the button).
PointerTarget pointerTarget(Object *window, LONG x, LONG y);

// The list's entry at the window's y (-1 below the last entry, or outside
// the rows).
LONG listRowAt(Object *list, LONG y);

// The row of a multi-line string's text at the window's y (counted from
// the text's first row, its scrolling included); -1 outside its rows or
// below its last.
LONG textRowAt(Object *string, LONG y);

// The nearest object at or around the point that scrolls with the wheel (a
// list or floattext, a text editor, a multi-line string, a scroll group, a
// terminal, a scroll bar); NULL for none.
Object *scrollTargetAt(Object *window, LONG x, LONG y);

// The context menu of the object at the point or of its nearest ancestor
// that has one (MUIA_ContextMenu); NULL for none. `owner` gets that object.
Object *contextMenuAt(Object *window, LONG x, LONG y, Object *&owner);

// What a pop-up menu of the owner is shown at when no pointer places it (a
// key opened it, or the pointer is elsewhere): a list's active row while it
// is in view, else the owner's box, kept within the window's picture (the
// top-left corner for the window itself). The menu opens below it.
Box popupAnchor(Object *window, Object *owner);

// The bubble help (MUIA_ShortHelp) of the object at the point or of its
// nearest ancestor that has one, as plain text; "" for none. `owner` gets
// that object: the help is shown while the pointer stays on its box.
std::string shortHelpAt(Object *window, LONG x, LONG y, Object *&owner);

// ---- the mouse on one window

class PointerInput {
public:
    explicit PointerInput(Object *window) : window(window) {}

    // The left button: `clicks` 2 is the second press of a double click;
    // Shift and Control as the desktop's qualifiers (on a list: marks).
    void press(LONG x, LONG y, int clicks, bool shift = false, bool control = false);
    void motion(LONG x, LONG y);
    void release(LONG x, LONG y);
    // The wheel: `lines` positive scrolls down.
    void wheel(LONG x, LONG y, double lines);
    // The horizontal wheel (or Shift with the wheel): `lines` positive
    // scrolls right.
    void wheelSideways(LONG x, LONG y, double lines);
    // The pointer left the window or the press was taken away (a grab).
    void cancel();

    // Whether a press is being held (a button, a drag).
    bool holding() const { return held.kind != TargetKind::None; }

private:
    Object *window;
    PointerTarget held;  // what the press went to
    LONG lastX = 0, lastY = 0;
    LONG pressY = 0;  // where the press was, for a drag of a scroll bar's knob
    bool pressedButton = false;
    bool backwards = false;  // Shift held on a cycle gadget
    bool marking = false;    // a plain press on a list row: a drag marks rows
    bool dragged = false;    // that drag has left the pressed row
    double wheelRest = 0;
    double sidewaysRest = 0;
};

// ---- the keyboard on one window

enum class KeyName {
    Character,  // `text` holds the character (UTF-8)
    Return,
    Tab,
    Backspace,
    Delete,
    Escape,
    Left,
    Right,
    Up,
    Down,
    Home,
    End,
    PageUp,
    PageDown,
    Other,
};

struct KeyEvent {
    KeyName name = KeyName::Other;
    std::string text;
    bool shift = false;
    bool control = false;
    bool alt = false;
};

// Where a key press goes. A key the window's event handlers get and none
// eats goes on to the window's keyboard control (the routes from CycleNext
// on), as a window without handlers sends it there at once.
enum class KeyRoute {
    None,             // nobody takes it
    Edit,             // the active string or text editor
    MenuShortcut,     // a menu item whose shortcut is the key (with Control)
    CycleNext,        // Tab
    CyclePrevious,    // Shift-Tab
    Default,          // Return: the window's default object
    ListMove,         // cursor keys on the active list
    RawKey,           // the window's event handlers, then its keyboard control
    Press,            // Return or Space: the active button, check mark or cycle gadget
    ListDoubleClick,  // Return: the active list's double click on its active entry
    RadioMove,        // Up or Down: the active radio's choice
    PageMove,         // Left or Right: the active page group's tab
    SliderMove,       // Left or Right: the active slider's value (Shift: a larger step)
    ControlChar,      // a letter or digit: the object whose key it is
};

KeyRoute routeOf(Object *window, const KeyEvent &key);

// What the host does for the desktop's clipboard after a key.
struct KeyResult {
    bool handled = false;
    bool copy = false;   // put `text` on the clipboard (copy and cut)
    std::string text;
    bool paste = false;  // read the clipboard and hand it to pasteText
};

KeyResult keyPressed(Object *window, const KeyEvent &key);
// Only windows with event handlers see releases (the raw key's up code).
void keyReleased(Object *window, const KeyEvent &key);
// Inserts text at the cursor of the window's active string or editor
// (a one-line string takes the first line only).
void pasteText(Object *window, const std::string &text);

// The raw key and qualifiers of a key event; false when it has none.
bool rawKeyOf(const KeyEvent &key, UWORD &code, UWORD &qualifier);

}  // namespace sim::desktop
