/*
 * Finds out what a key does to a window once neither the active field nor a handler has taken it,
 * then does it. controlRouteOf names a route and applyControl carries it out with the same key,
 * through the Driver, moveListActive or applyControlChar. rawKeyToControl joins the two for a raw
 * key. Nothing is remembered between the two steps: applyControl looks the active object up again,
 * so a route should be applied before the window changes.
 */
#include "desktop/KeyboardControl.h"

#include <algorithm>
#include <vector>

#include <devices/inputevent.h>
#include <standin/driver.h>
#include <standin/inspector.h>

#include "desktop/ControlChars.h"
#include "desktop/FieldEdit.h"
#include "desktop/ListMarking.h"
#include "mui/Toolkit.h"
#include "mui/classes/Lists.h"

namespace sim::desktop {

using namespace detail;

namespace {

Object *controlActiveObject(Object *window)
{
    auto *active = reinterpret_cast<Object *>(readAttr(window, MUIA_Window_ActiveObject));
    // A disposed or unreachable object counts as no active object. Its own keys are then skipped,
    // while control characters and the default object can still get the key.
    return active && !isDisposed(active) && Inspector().reachable(active) ? active : nullptr;
}

// The cycle chain in tree order: visible, enabled objects with CycleChain.
void collectChain(Object *obj, std::vector<Object *> &out)
{
    if (areaData(obj) && low32(readAttr(obj, MUIA_CycleChain)) != 0 && Inspector().reachable(obj)) {
        out.push_back(obj);
    }
    // The children are visited even when the object itself was left out, so a group without
    // CycleChain still brings in its gadgets.
    for (Object *c : childrenOf(obj)) {
        collectChain(c, out);
    }
}

void cycleChain(Object *window, int direction)
{
    std::vector<Object *> chain;
    collectChain(reinterpret_cast<Object *>(readAttr(window, MUIA_Window_RootObject)), chain);
    if (chain.empty()) {
        return;
    }
    const auto at = std::find(chain.begin(), chain.end(),
                              reinterpret_cast<Object *>(readAttr(window, MUIA_Window_ActiveObject)));
    size_t next;
    // The active object may be missing or outside the chain: Tab then starts at the first object
    // and Shift+Tab at the last.
    if (at == chain.end()) {
        next = direction > 0 ? 0 : chain.size() - 1;
    } else {
        const size_t i = static_cast<size_t>(at - chain.begin());
        // Both directions wrap. The size is added before 1 is taken off because size_t cannot go
        // below zero: back from 0 in a chain of 3 is (0 + 3 - 1) % 3 = 2.
        next = direction > 0 ? (i + 1) % chain.size() : (i + chain.size() - 1) % chain.size();
    }
    Driver().focus(chain[next]);
}

bool isSpace(const KeyEvent &key)
{
    return key.name == KeyName::Character && key.text == " ";
}

// Return or Space without Control or Alt: what presses the active gadget.
bool pressKey(const KeyEvent &key)
{
    // Shift is let through because applyControl reads it to step a cycle gadget back.
    return (key.name == KeyName::Return || isSpace(key)) && !key.control && !key.alt;
}

// The Title of a page group with tabs; NULL for any other object.
Object *tabsOf(Object *obj)
{
    if (!isA(obj, MUIC_Group) || readAttr(obj, MUIA_Group_PageMode) != 1) {
        return nullptr;
    }
    for (Object *child : childrenOf(obj)) {
        if (isA(child, MUIC_Title)) {
            return child;
        }
    }
    return nullptr;
}

// Whether the object takes a person's characters as typing.
bool takesTyping(Object *obj)
{
    return obj && (isA(obj, MUIC_String) || isA(obj, MUIC_TextEditor) || isA(obj, MUIC_PowerTerm));
}

// The active object's own route for the key; None when it does not take it.
KeyRoute activeObjectRoute(Object *active, const KeyEvent &key)
{
    if (!active) {
        return KeyRoute::None;
    }
    // The list's answer is final within this function, so Space never presses a list. The cursor
    // keys are taken with any qualifier; Shift gets its meaning in moveListActive.
    if (isA(active, MUIC_List)) {
        switch (key.name) {
        case KeyName::Up:
        case KeyName::Down:
        case KeyName::PageUp:
        case KeyName::PageDown:
        case KeyName::Home:
        case KeyName::End:
            return KeyRoute::ListMove;
        // When this gives None, controlRouteOf can still pass the Return to the window's default
        // object.
        case KeyName::Return:
            // The double click of the active entry; without one there is
            // nothing to open.
            return !key.alt && low32(readAttr(active, MUIA_List_Active)) >= 0 ? KeyRoute::ListDoubleClick
                                                                              : KeyRoute::None;
        default:
            return KeyRoute::None;
        }
    }
    if (tabsOf(active)) {
        return (key.name == KeyName::Left || key.name == KeyName::Right) && !key.control && !key.alt
                   ? KeyRoute::PageMove
                   : KeyRoute::None;
    }
    if (isA(active, MUIC_Radio)) {
        return key.name == KeyName::Up || key.name == KeyName::Down ? KeyRoute::RadioMove : KeyRoute::None;
    }
    if (isA(active, MUIC_Slider)) {
        return (key.name == KeyName::Left || key.name == KeyName::Right) && !key.control && !key.alt
                   ? KeyRoute::SliderMove
                   : KeyRoute::None;
    }
    // Only Return and Space matter from here on; the classes above had to be asked first because
    // they take other keys.
    if (!pressKey(key)) {
        return KeyRoute::None;
    }
    // Asked before the input mode is read, so a cycle gadget is pressed whatever its
    // MUIA_InputMode says.
    if (isA(active, MUIC_Cycle)) {
        return KeyRoute::Press;
    }
    // Return and Space in a text object are no press, even if its input mode would allow one.
    if (takesTyping(active)) {
        return KeyRoute::None;
    }
    const LONG mode = low32(readAttr(active, MUIA_InputMode));
    return mode == MUIV_InputMode_RelVerify || mode == MUIV_InputMode_Toggle ? KeyRoute::Press : KeyRoute::None;
}

LONG listMoveOf(KeyName name)
{
    switch (name) {
    case KeyName::Up: return MUIV_List_Active_Up;
    case KeyName::PageUp: return MUIV_List_Active_PageUp;
    case KeyName::PageDown: return MUIV_List_Active_PageDown;
    case KeyName::Home: return MUIV_List_Active_Top;
    case KeyName::End: return MUIV_List_Active_Bottom;
    // Only the six names that lead to ListMove come here, so the default stands for Down.
    default: return MUIV_List_Active_Down;
    }
}

// The slider's value after Left or Right: one step, or with Shift a tenth
// of its range (at least one), within Min ... Max.
LONG sliderValueAfter(Object *slider, const KeyEvent &key)
{
    const LONG low = low32(readAttr(slider, MUIA_Numeric_Min));
    const LONG high = low32(readAttr(slider, MUIA_Numeric_Max));
    const LONG now = low32(readAttr(slider, MUIA_Numeric_Value));
    // With 0 to 100, Shift+Right at 95 steps by 10 to 105 and is clamped to 100. With 0 to 5 the
    // tenth is 0 and is raised to 1, or the key would do nothing.
    const LONG step = key.shift ? std::max(LONG {1}, (high - low) / 10) : 1;
    // std::clamp needs its lower bound first, so Min and Max are put in order in case a slider has
    // them reversed.
    return std::clamp(now + (key.name == KeyName::Left ? -step : step), std::min(low, high), std::max(low, high));
}

// A person's key may reach an object the driver refuses (a sleeping
// application); the refusal is what the person sees: nothing happens.
void ignoreRefusal(const Result &) {}

}  // namespace

KeyRoute controlRouteOf(Object *window, const KeyEvent &key)
{
    if (!isA(window, MUIC_Window) || !windowOpen(window)) {
        return KeyRoute::None;
    }
    // Tab is settled before the active object is asked, so no gadget can hold on to it; with
    // Control or Alt it is dropped.
    if (key.name == KeyName::Tab) {
        return key.control || key.alt ? KeyRoute::None : key.shift ? KeyRoute::CyclePrevious : KeyRoute::CycleNext;
    }
    Object *active = controlActiveObject(window);
    // The object's own keys come first, so Return on an active button presses that button and not
    // the default object.
    if (const KeyRoute own = activeObjectRoute(active, key); own != KeyRoute::None) {
        return own;
    }
    // Without an active object takesTyping is false, so control characters work there too.
    if (!takesTyping(active) && takesControlChar(window, key)) {
        return KeyRoute::ControlChar;
    }
    // Only the presence of a default object is checked here; the key counts as taken even if the
    // driver then refuses the click.
    if (key.name == KeyName::Return && !key.alt && readAttr(window, MUIA_Window_DefaultObject)) {
        return KeyRoute::Default;
    }
    return KeyRoute::None;
}

void applyControl(Object *window, const KeyEvent &key, KeyRoute route)
{
    Driver driver;
    Object *active = controlActiveObject(window);
    switch (route) {
    case KeyRoute::CycleNext:
    case KeyRoute::CyclePrevious:
        // While the application sleeps the key still counts as taken; only the move is left out.
        if (!appSleeping(applicationOf(window))) {
            cycleChain(window, route == KeyRoute::CycleNext ? 1 : -1);
        }
        break;
    case KeyRoute::Default:
        ignoreRefusal(driver.click(reinterpret_cast<Object *>(readAttr(window, MUIA_Window_DefaultObject))));
        break;
    case KeyRoute::ListMove:
        // This move goes through moveListActive and not through a driver call, so the sleeping
        // application is checked for here.
        if (active && !appSleeping(applicationOf(window))) {
            moveListActive(active, listMoveOf(key.name), key.shift);
        }
        break;
    case KeyRoute::ListDoubleClick:
        if (active) {
            ignoreRefusal(driver.doubleClick(active, low32(readAttr(active, MUIA_List_Active))));
        }
        break;
    case KeyRoute::Press:
        if (active) {
            ignoreRefusal(isA(active, MUIC_Cycle) && key.shift ? driver.chooseCycle(active, MUIV_Cycle_Active_Prev)
                                                               : driver.click(active));
        }
        break;
    case KeyRoute::RadioMove:
        if (active) {
            const LONG now = low32(readAttr(active, MUIA_Radio_Active));
            const LONG last = countEntries(readAttr(active, MUIA_Radio_Entries)) - 1;
            // The choice stops at both ends: with three entries, Down at 2 gives 3, clamped back
            // to 2, and no choice is sent. Without entries last is -1, and the upper bound is
            // raised to 0 to keep the clamp valid.
            const LONG to = std::clamp(now + (key.name == KeyName::Up ? -1 : 1), LONG {0}, std::max(LONG {0}, last));
            if (to != now) {
                ignoreRefusal(driver.chooseRadio(active, to));
            }
        }
        break;
    case KeyRoute::ControlChar:
        applyControlChar(window, key);
        break;
    case KeyRoute::PageMove:
        if (Object *title = tabsOf(active)) {
            const auto n = static_cast<LONG>(childrenOf(title).size());
            const LONG now = low32(readAttr(active, MUIA_Group_ActivePage));
            // Pages wrap, unlike radio choices. Left adds n - 1 because % of a negative number
            // stays negative in C++: from page 0 of 3 it gives (0 + 2) % 3 = 2. The test of n also
            // prevents a division by zero.
            if (n > 0) {
                ignoreRefusal(driver.clickTab(active, (now + (key.name == KeyName::Left ? n - 1 : 1)) % n));
            }
        }
        break;
    case KeyRoute::SliderMove:
        if (active) {
            const LONG to = sliderValueAfter(active, key);
            // At the end of its range the slider keeps its value, and the driver is not called.
            if (to != low32(readAttr(active, MUIA_Numeric_Value))) {
                ignoreRefusal(driver.setValue(active, to));
            }
        }
        break;
    // None has nothing to do; Edit, MenuShortcut and RawKey are carried out by keyPressed.
    default:
        break;
    }
}

bool rawKeyToControl(Object *window, UWORD code, UWORD qualifier)
{
    KeyEvent key;
    // Without the test for the up prefix, letting go of a key would act a second time.
    if ((code & IECODE_UP_PREFIX) || !keyEventOfRaw(code, qualifier, key)) {
        return false;
    }
    key = withoutAlt(key, code, qualifier);
    const KeyRoute route = controlRouteOf(window, key);
    if (route == KeyRoute::None) {
        return false;
    }
    applyControl(window, key, route);
    // True means that a route was found, not that anything changed: the driver may have refused
    // it.
    return true;
}

}  // namespace sim::desktop
