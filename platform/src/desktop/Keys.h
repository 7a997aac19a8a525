#pragma once

// A person's keyboard on one window, turned into the toolkit's input: typing
// and editing in the active string or text editor, the cycle chain, the
// default object, a list's active row, menu shortcuts, and raw keys for
// windows with event handlers. Works on the toolkit alone (no display), so
// it is tested headless; the desktop host translates GTK's keys into
// KeyEvents and serves the clipboard.

#include <string>

#include <exec/types.h>
#include <intuition/classusr.h>

namespace sim::desktop {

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

// Where a key press goes.
enum class KeyRoute {
    None,           // nobody takes it
    Edit,           // the active string or text editor
    MenuShortcut,   // a menu item whose shortcut is the key (with Control)
    CycleNext,      // Tab
    CyclePrevious,  // Shift-Tab
    Default,        // Return: the window's default object
    ListMove,       // cursor keys on the active list
    RawKey,         // the window's event handlers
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
// (a string takes its first line only).
void pasteText(Object *window, const std::string &text);

// The raw key and qualifiers of a key event; false when it has none.
bool rawKeyOf(const KeyEvent &key, UWORD &code, UWORD &qualifier);

}  // namespace sim::desktop
