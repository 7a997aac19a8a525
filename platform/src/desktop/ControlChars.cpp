/*
 * Lets a plain key press operate the gadget that carries it as its control character.
 * takesControlChar tells whether a window has such a gadget, and applyControlChar acts on it; both
 * search the object tree afresh, so the answer follows the window's present state. withoutAlt
 * prepares a key typed with Alt, so that it can match by its plain character.
 */
#include "desktop/ControlChars.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include <devices/inputevent.h>
#include <standin/driver.h>
#include <standin/inspector.h>

#include "keymap/Keymap.h"
#include "mui/Toolkit.h"

namespace sim::desktop {

using namespace detail;

namespace {

// The key's character, lower case; 0 for any other key, and with Control
// (a command, not a character).
unsigned char keyedCharOf(const KeyEvent &key)
{
    if (key.name != KeyName::Character || key.control || key.text.size() != 1) {
        return 0;
    }
    const auto c = static_cast<unsigned char>(key.text[0]);
    return std::isalnum(c) ? static_cast<unsigned char>(std::tolower(c)) : 0;
}

// Other input modes are left out, so an object that merely carries a control character is not
// clicked.
bool pressable(Object *obj)
{
    const LONG mode = low32(readAttr(obj, MUIA_InputMode));
    return mode == MUIV_InputMode_RelVerify || mode == MUIV_InputMode_Toggle;
}

void collectKeyed(Object *obj, unsigned char c, std::vector<Object *> &out)
{
    if (areaData(obj) && low32(readAttr(obj, MUIA_ControlChar)) == c && pressable(obj) &&
        Inspector().reachable(obj)) {
        out.push_back(obj);
    }
    // Children are searched even when the object itself does not match, since a group need not be
    // keyed.
    for (Object *child : childrenOf(obj)) {
        collectKeyed(child, c, out);
    }
}

// The window's enabled, visible objects keyed with the character, in tree
// order.
std::vector<Object *> keyedObjects(Object *window, const KeyEvent &key)
{
    std::vector<Object *> found;
    const unsigned char c = keyedCharOf(key);
    if (c != 0) {
        collectKeyed(reinterpret_cast<Object *>(readAttr(window, MUIA_Window_RootObject)), c, found);
    }
    return found;
}

}  // namespace

bool takesControlChar(Object *window, const KeyEvent &key)
{
    return !keyedObjects(window, key).empty();
}

void applyControlChar(Object *window, const KeyEvent &key)
{
    const std::vector<Object *> keyed = keyedObjects(window, key);
    // A sleeping application ignores the key here, although takesControlChar still answers true
    // for it.
    if (keyed.empty() || appSleeping(applicationOf(window))) {
        return;
    }
    Driver driver;
    if (keyed.size() == 1) {
        // A refusal (the object went away meanwhile) is what a person sees:
        // nothing happens.
        static_cast<void>(driver.click(keyed.front()));
        return;
    }
    // Several gadgets share the key, so it moves the focus instead of clicking. With A, B and C
    // keyed, active A leads to B, C wraps round to A, and an active object outside the list, or
    // none, starts at A.
    const auto *active = reinterpret_cast<Object *>(readAttr(window, MUIA_Window_ActiveObject));
    auto next = std::find(keyed.begin(), keyed.end(), active);
    next = next == keyed.end() || next + 1 == keyed.end() ? keyed.begin() : next + 1;
    static_cast<void>(driver.focus(*next));
}

KeyEvent withoutAlt(const KeyEvent &key, UWORD code, UWORD qualifier)
{
    if (key.name != KeyName::Character || !key.alt) {
        return key;
    }
    KeyEvent plain = key;
    // The release bit is removed so that press and release map to the same character. Control is
    // masked along with Alt, as it would alter the mapped character too.
    const std::string typed = standin::keymap::mapKey(
        static_cast<UWORD>(code & ~IECODE_UP_PREFIX), static_cast<UWORD>(qualifier & ~(IEQUALIFIER_ALT | IEQUALIFIER_CONTROL)));
    // Only a single printable ASCII character replaces the text; otherwise the original text
    // stays. The alt flag is kept in both cases.
    if (typed.size() == 1 && static_cast<unsigned char>(typed[0]) >= 0x20 && static_cast<unsigned char>(typed[0]) < 0x7f) {
        plain.text = typed;
    }
    return plain;
}

}  // namespace sim::desktop
