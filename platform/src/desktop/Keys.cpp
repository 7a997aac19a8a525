/*
 * Turns a person's key events on a window into toolkit input. routeOf picks the one place a key
 * goes, and keyPressed acts on it: it edits the field, chooses the menu item, sends a raw key
 * through the Driver or leaves the rest to applyControl. keyReleased asks routeOf afresh and sends
 * an up code only on the raw route, so a change of active object between press and release can
 * change the answer. rawKeyOf supplies the codes for both and tells routeOf whether a key has one.
 */
#include <standin/desktop.h>

#include <algorithm>
#include <cctype>

#include <devices/inputevent.h>
#include <devices/keymap.h>
#include <standin/driver.h>
#include <standin/inspector.h>

#include "desktop/FieldEdit.h"
#include "desktop/KeyboardControl.h"
#include "keymap/Keymap.h"
#include "mui/EventHandlers.h"
#include "mui/Toolkit.h"

namespace sim::desktop {

using namespace detail;

namespace {

Object *activeObject(Object *window)
{
    return reinterpret_cast<Object *>(readAttr(window, MUIA_Window_ActiveObject));
}

// A window takes a person's raw keys while an object of a raw-key handler
// is in view (a shell page behind another tab takes none of the typing).
bool takesRawKeys(Object *window)
{
    for (struct MUI_EventHandlerNode *node : eventHandlersOf(window)) {
        // A handler without an object has nothing that could be hidden, so it always counts as in
        // view.
        if ((node->ehn_Events & IDCMP_RAWKEY) && (!node->ehn_Object || visible(node->ehn_Object))) {
            return true;
        }
    }
    return false;
}

// A menu item of the window's application whose shortcut is the character.
Object *shortcutItem(Object *window, const std::string &text)
{
    Object *app = applicationOf(window);
    Object *strip = app ? appMenustrip(app) : nullptr;
    // The size is in bytes, so a character outside ASCII, which takes two or more in UTF-8,
    // matches no shortcut.
    if (!strip || text.size() != 1) {
        return nullptr;
    }
    // Both sides are lowered, so Control+q finds the shortcut "Q". The cast matters because
    // tolower is undefined for negative char values.
    const int wanted = std::tolower(static_cast<unsigned char>(text[0]));
    for (Object *item : Inspector().byClass(strip, MUIC_Menuitem)) {
        const IPTR shortcut = readAttr(item, MUIA_Menuitem_Shortcut);
        // Small values, null among them, are skipped and not read as the address of a string.
        if (shortcut < 0x10000) {
            continue;
        }
        const auto *s = reinterpret_cast<const char *>(shortcut);
        // Only shortcuts of exactly one character can match; the first matching item wins.
        if (s[0] && !s[1] && std::tolower(static_cast<unsigned char>(s[0])) == wanted) {
            return item;
        }
    }
    return nullptr;
}

// The latin-1 byte of one UTF-8 character; false beyond U+00FF.
bool latin1Of(const std::string &text, unsigned char &byte)
{
    if (text.size() == 1) {
        byte = static_cast<unsigned char>(text[0]);
        return true;
    }
    // The lead byte of a two-byte character has the form 110xxxxx. For é, C3 A9, the bits give
    // 0x03 << 6 | 0x29 = 0xE9.
    if (text.size() == 2 && (static_cast<unsigned char>(text[0]) & 0xe0) == 0xc0) {
        const unsigned value = ((static_cast<unsigned char>(text[0]) & 0x1fu) << 6) |
                               (static_cast<unsigned char>(text[1]) & 0x3fu);
        // C4 80 would give 0x100 and is refused; the lower bound refuses two-byte forms of plain
        // ASCII.
        if (value >= 0x80 && value <= 0xff) {
            byte = static_cast<unsigned char>(value);
            return true;
        }
    }
    return false;
}

}  // namespace

bool rawKeyOf(const KeyEvent &key, UWORD &code, UWORD &qualifier)
{
    // The outputs count only when the result is true: on false the qualifier has been set already,
    // and the code may not have been.
    qualifier = IEQUALIFIER_RELATIVEMOUSE;
    switch (key.name) {
    case KeyName::Character: {
        unsigned char byte = 0;
        if (!latin1Of(key.text, byte)) {
            return false;
        }
        UWORD q = 0;
        // With Control, "C" and "c" are looked up as the same letter, so a capital brings no Shift
        // of its own.
        if (key.control && std::isalpha(byte)) {
            byte = static_cast<unsigned char>(std::tolower(byte));
        }
        if (!standin::keymap::keyForByte(byte, code, q)) {
            return false;
        }
        qualifier |= q;
        // Shift+Space steps a cycle gadget back; the keymap's space has no Shift.
        if (key.shift && byte == ' ') {
            qualifier |= IEQUALIFIER_LSHIFT;
        }
        break;
    }
    case KeyName::Return: code = RAWKEY_RETURN; break;
    case KeyName::Tab: code = RAWKEY_TAB; break;
    case KeyName::Backspace: code = RAWKEY_BACKSPACE; break;
    case KeyName::Delete: code = RAWKEY_DELETE; break;
    case KeyName::Escape: code = RAWKEY_ESCAPE; break;
    case KeyName::Left: code = RAWKEY_LEFT; break;
    case KeyName::Right: code = RAWKEY_RIGHT; break;
    case KeyName::Up: code = RAWKEY_UP; break;
    case KeyName::Down: code = RAWKEY_DOWN; break;
    case KeyName::PageUp: code = RAWKEY_PAGEUP; break;
    case KeyName::PageDown: code = RAWKEY_PAGEDOWN; break;
    // Home, End and Other have no raw code here, so routeOf passes them straight to the keyboard
    // control.
    default:
        return false;
    }
    // A character has its Shift from the keymap already; adding the person's as well could turn it
    // into another character.
    if (key.shift && key.name != KeyName::Character) {
        qualifier |= IEQUALIFIER_LSHIFT;
    }
    if (key.control) {
        qualifier |= IEQUALIFIER_CONTROL;
    }
    if (key.alt) {
        qualifier |= IEQUALIFIER_LALT;
    }
    return true;
}

KeyRoute routeOf(Object *window, const KeyEvent &key)
{
    if (!isA(window, MUIC_Window) || !windowOpen(window)) {
        return KeyRoute::None;
    }
    // Asked before the active field, so a menu shortcut works while typing and wins over the
    // field's own use of that key.
    if (key.control && !key.alt && key.name == KeyName::Character && shortcutItem(window, key.text)) {
        return KeyRoute::MenuShortcut;
    }
    Object *active = activeObject(window);
    if (isEditableField(active) && fieldTakesKey(active, key)) {
        return KeyRoute::Edit;
    }
    if (takesRawKeys(window)) {
        // The handlers first; what none eats goes on to the keyboard
        // control (Driver::key). A key without a raw code goes there at once.
        UWORD code = 0;
        UWORD qualifier = 0;
        if (rawKeyOf(key, code, qualifier)) {
            return KeyRoute::RawKey;
        }
    }
    return controlRouteOf(window, key);
}

KeyResult keyPressed(Object *window, const KeyEvent &key)
{
    KeyResult result;
    const KeyRoute route = routeOf(window, key);
    // On the raw route this stays true even if no handler eats the key, as the outcome of
    // driver.key is not read.
    result.handled = route != KeyRoute::None;
    Driver driver;
    switch (route) {
    case KeyRoute::None:
        break;
    case KeyRoute::Edit:
        // The field's own result is returned whole, since its copy, text and paste members tell
        // the host what to do with the clipboard.
        return editField(activeObject(window), key);
    case KeyRoute::MenuShortcut:
        chooseMenuItem(applicationOf(window), shortcutItem(window, key.text));
        break;
    case KeyRoute::CycleNext:
    case KeyRoute::CyclePrevious:
    case KeyRoute::Default:
    case KeyRoute::ListMove:
    case KeyRoute::ListDoubleClick:
    case KeyRoute::Press:
    case KeyRoute::RadioMove:
    case KeyRoute::PageMove:
    case KeyRoute::SliderMove:
    case KeyRoute::ControlChar:
        applyControl(window, key, route);
        break;
    case KeyRoute::RawKey: {
        UWORD code = 0;
        UWORD qualifier = 0;
        // The result needs no check: routeOf answers RawKey only after the same call has succeeded
        // for this key.
        rawKeyOf(key, code, qualifier);
        driver.key(window, code, qualifier);
        break;
    }
    }
    return result;
}

void keyReleased(Object *window, const KeyEvent &key)
{
    if (routeOf(window, key) != KeyRoute::RawKey) {
        return;
    }
    UWORD code = 0;
    UWORD qualifier = 0;
    if (rawKeyOf(key, code, qualifier)) {
        // The up prefix marks the release. rawKeyToControl ignores such codes, so a release does
        // not act as a second press.
        Driver().key(window, static_cast<UWORD>(code | IECODE_UP_PREFIX), qualifier);
    }
}

void pasteText(Object *window, const std::string &text)
{
    Object *active = activeObject(window);
    // Without an editable active field the text is dropped.
    if (isEditableField(active)) {
        pasteIntoField(active, text);
    }
}

}  // namespace sim::desktop
