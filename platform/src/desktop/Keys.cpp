#include <standin/desktop.h>

#include <algorithm>
#include <cctype>

#include <devices/inputevent.h>
#include <devices/keymap.h>
#include <standin/driver.h>
#include <standin/inspector.h>

#include "desktop/FieldEdit.h"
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
    if (!strip || text.size() != 1) {
        return nullptr;
    }
    const int wanted = std::tolower(static_cast<unsigned char>(text[0]));
    for (Object *item : Inspector().byClass(strip, MUIC_Menuitem)) {
        const IPTR shortcut = readAttr(item, MUIA_Menuitem_Shortcut);
        if (shortcut < 0x10000) {
            continue;
        }
        const auto *s = reinterpret_cast<const char *>(shortcut);
        if (s[0] && !s[1] && std::tolower(static_cast<unsigned char>(s[0])) == wanted) {
            return item;
        }
    }
    return nullptr;
}

// The cycle chain in tree order: visible, enabled objects with CycleChain.
void collectChain(Object *obj, std::vector<Object *> &out)
{
    if (areaData(obj) && low32(readAttr(obj, MUIA_CycleChain)) != 0 && Inspector().reachable(obj)) {
        out.push_back(obj);
    }
    for (Object *c : childrenOf(obj)) {
        collectChain(c, out);
    }
}

void cycle(Object *window, int direction)
{
    std::vector<Object *> chain;
    collectChain(reinterpret_cast<Object *>(readAttr(window, MUIA_Window_RootObject)), chain);
    if (chain.empty()) {
        return;
    }
    const auto at = std::find(chain.begin(), chain.end(), activeObject(window));
    size_t next;
    if (at == chain.end()) {
        next = direction > 0 ? 0 : chain.size() - 1;
    } else {
        const size_t i = static_cast<size_t>(at - chain.begin());
        next = direction > 0 ? (i + 1) % chain.size() : (i + chain.size() - 1) % chain.size();
    }
    Driver().focus(chain[next]);
}

// The latin-1 byte of one UTF-8 character; false beyond U+00FF.
bool latin1Of(const std::string &text, unsigned char &byte)
{
    if (text.size() == 1) {
        byte = static_cast<unsigned char>(text[0]);
        return true;
    }
    if (text.size() == 2 && (static_cast<unsigned char>(text[0]) & 0xe0) == 0xc0) {
        const unsigned value = ((static_cast<unsigned char>(text[0]) & 0x1fu) << 6) |
                               (static_cast<unsigned char>(text[1]) & 0x3fu);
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
    qualifier = IEQUALIFIER_RELATIVEMOUSE;
    switch (key.name) {
    case KeyName::Character: {
        unsigned char byte = 0;
        if (!latin1Of(key.text, byte)) {
            return false;
        }
        UWORD q = 0;
        if (key.control && std::isalpha(byte)) {
            byte = static_cast<unsigned char>(std::tolower(byte));
        }
        if (!standin::keymap::keyForByte(byte, code, q)) {
            return false;
        }
        qualifier |= q;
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
    default:
        return false;
    }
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
    if (key.control && !key.alt && key.name == KeyName::Character && shortcutItem(window, key.text)) {
        return KeyRoute::MenuShortcut;
    }
    Object *active = activeObject(window);
    if (isEditableField(active) && fieldTakesKey(active, key)) {
        return KeyRoute::Edit;
    }
    if (takesRawKeys(window)) {
        UWORD code = 0;
        UWORD qualifier = 0;
        return rawKeyOf(key, code, qualifier) ? KeyRoute::RawKey : KeyRoute::None;
    }
    switch (key.name) {
    case KeyName::Tab:
        return key.control ? KeyRoute::None : key.shift ? KeyRoute::CyclePrevious : KeyRoute::CycleNext;
    case KeyName::Return:
        return readAttr(window, MUIA_Window_DefaultObject) ? KeyRoute::Default : KeyRoute::None;
    case KeyName::Up:
    case KeyName::Down:
    case KeyName::PageUp:
    case KeyName::PageDown:
    case KeyName::Home:
    case KeyName::End:
        return active && !isDisposed(active) && isA(active, MUIC_List) ? KeyRoute::ListMove : KeyRoute::None;
    default:
        return KeyRoute::None;
    }
}

KeyResult keyPressed(Object *window, const KeyEvent &key)
{
    KeyResult result;
    const KeyRoute route = routeOf(window, key);
    result.handled = route != KeyRoute::None;
    Driver driver;
    switch (route) {
    case KeyRoute::None:
        break;
    case KeyRoute::Edit:
        return editField(activeObject(window), key);
    case KeyRoute::MenuShortcut:
        chooseMenuItem(applicationOf(window), shortcutItem(window, key.text));
        break;
    case KeyRoute::CycleNext:
    case KeyRoute::CyclePrevious:
        if (!appSleeping(applicationOf(window))) {
            cycle(window, route == KeyRoute::CycleNext ? 1 : -1);
        }
        break;
    case KeyRoute::Default:
        driver.click(reinterpret_cast<Object *>(readAttr(window, MUIA_Window_DefaultObject)));
        break;
    case KeyRoute::ListMove: {
        Object *list = activeObject(window);
        if (!Inspector().reachable(list)) {
            break;
        }
        LONG value = MUIV_List_Active_Down;
        switch (key.name) {
        case KeyName::Up: value = MUIV_List_Active_Up; break;
        case KeyName::PageUp: value = MUIV_List_Active_PageUp; break;
        case KeyName::PageDown: value = MUIV_List_Active_PageDown; break;
        case KeyName::Home: value = MUIV_List_Active_Top; break;
        case KeyName::End: value = MUIV_List_Active_Bottom; break;
        default: break;
        }
        setAsUser(list, MUIA_List_Active, signWord(value));
        break;
    }
    case KeyRoute::RawKey: {
        UWORD code = 0;
        UWORD qualifier = 0;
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
        Driver().key(window, static_cast<UWORD>(code | IECODE_UP_PREFIX), qualifier);
    }
}

void pasteText(Object *window, const std::string &text)
{
    Object *active = activeObject(window);
    if (isEditableField(active)) {
        pasteIntoField(active, text);
    }
}

}  // namespace sim::desktop
